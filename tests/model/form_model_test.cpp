// The form model's own rules: names that follow captions, a copy kept in
// step by whole states, and user writes told apart from program changes.
#include "model/form_model.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace rfv {
namespace {

using Changes = std::vector<std::pair<int, ControlChange>>;

TEST(FormModel, AccessibleNamesFollowTheirCaption) {
    FormModel form;
    form.add(1, ControlKind::StaticText, "Level(dBm)");
    form.add(2, ControlKind::ReadOnlyEdit, "", "Marker 1 Level");
    form.add(3, ControlKind::StaticText, "XdB");
    form.nameAfter(2, 1, "Marker 1 ");
    form.nameAfter(3, 3, "", " Down");
    EXPECT_EQ(form.find(2)->accessibleName, "Marker 1 Level(dBm)");
    EXPECT_EQ(form.find(3)->accessibleName, "XdB Down");
    EXPECT_EQ(form.namedAfter(2), 1);
    EXPECT_EQ(form.namedAfter(3), 3);
    EXPECT_EQ(form.namedAfter(1), 0);

    Changes changes;
    form.setListener([&](int id, ControlChange what) { changes.push_back({id, what}); });
    form.setText(1, "Level(dBuV)");
    EXPECT_EQ(form.find(2)->accessibleName, "Marker 1 Level(dBuV)");
    EXPECT_EQ(changes, (Changes{{1, ControlChange::Text}, {2, ControlChange::AccessibleName}}));
    // A rule given again replaces the old one.
    form.nameAfter(2, 1, "Marker 2 ");
    form.setText(1, "Level(V)");
    EXPECT_EQ(form.find(2)->accessibleName, "Marker 2 Level(V)");
    // A name the program sets holds until it is set back to the rule's.
    form.setAccessibleName(2, "-62.8dBm");
    form.setText(1, "Level(W)");
    EXPECT_EQ(form.accessibleName(2), "-62.8dBm");
    form.setAccessibleName(2, "Marker 2 Level(W)");
    form.setText(1, "Level(dBm)");
    EXPECT_EQ(form.accessibleName(2), "Marker 2 Level(dBm)");
}

TEST(FormModel, ReplaceNotifiesWhatDiffersOnly) {
    FormModel form;
    form.add(7, ControlKind::List);
    form.addItem(7, "a");
    ControlState next = *form.find(7);
    next.items = {"a", "b"};
    next.selected = 1;
    next.enabled = false;
    Changes changes;
    form.setListener([&](int id, ControlChange what) { changes.push_back({id, what}); });
    form.replace(next);
    EXPECT_EQ(changes, (Changes{{7, ControlChange::Items},
                                {7, ControlChange::Selection},
                                {7, ControlChange::Enabled}}));
    EXPECT_EQ(*form.find(7), next);
    changes.clear();
    form.replace(next);
    ControlState unknown;
    unknown.id = 99;
    form.replace(unknown);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(form.has(99));

    // A scroll bar's page alone is a change of its range: the copy's thumb
    // and far end follow it.
    form.add(8, ControlKind::ScrollBar);
    form.setRange(8, 0, 999);
    ControlState paged = *form.find(8);
    paged.page = 500;
    changes.clear();
    form.replace(paged);
    EXPECT_EQ(changes, (Changes{{8, ControlChange::Range}}));
}

TEST(FormModel, UserWritesReachOnlyTheUserListener) {
    FormModel form;
    form.add(1, ControlKind::Edit);
    form.add(2, ControlKind::ScrollBar);
    form.setRange(2, 0, 10);
    Changes program, user;
    form.setListener([&](int id, ControlChange what) { program.push_back({id, what}); });
    form.setUserListener([&](int id, ControlChange what) { user.push_back({id, what}); });
    form.userText(1, "5G");
    form.userPosition(2, 40);
    form.userChecked(3, 1);  // no such control
    EXPECT_TRUE(program.empty());
    EXPECT_EQ(user, (Changes{{1, ControlChange::Text}, {2, ControlChange::Range}}));
    EXPECT_EQ(form.position(2), 10);
}

// Each sweep rewrites the readouts: an edit the user is typing in keeps the
// entry through every refresh, until the program itself takes the edit up.
TEST(FormModel, AnEntryOfTheUsersHoldsThroughRefreshesUntilTheProgramWritesIt) {
    FormModel form;
    form.add(1, ControlKind::Edit, "10");
    form.add(2, ControlKind::ReadOnlyEdit, "-20.0");
    Changes changes;
    form.setListener([&](int id, ControlChange what) { changes.push_back({id, what}); });
    form.userText(1, "9");
    {
        const FormModel::Refresh sweep(form);
        {
            const FormModel::Refresh nested(form);
            form.setText(1, "10");
        }
        form.setText(1, "11");
        form.setText(2, "-21.0");
    }
    EXPECT_EQ(form.text(1), "9");
    EXPECT_EQ(form.text(2), "-21.0") << "a readout without an entry follows";
    EXPECT_EQ(changes, (Changes{{2, ControlChange::Text}}));

    // Outside a refresh the program's text wins, even the same text, and
    // from then on the refreshes write the edit again.
    form.setText(1, "9");
    {
        const FormModel::Refresh sweep(form);
        form.setText(1, "12");
    }
    EXPECT_EQ(form.text(1), "12");

    // A stepped value is held as typing is.
    form.setText(1, "13");
    form.holdAsEntry(1);
    {
        const FormModel::Refresh sweep(form);
        form.setText(1, "14");
    }
    EXPECT_EQ(form.text(1), "13");
    form.holdAsEntry(99);  // no such control
}

}  // namespace
}  // namespace rfv
