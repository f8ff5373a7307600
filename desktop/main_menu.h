#pragma once
// Main menu 128 in resource order: popups, items and separators with their
// texts. The "(&X)" marks are the mnemonics, kept in the visible text.
#include <span>

namespace rfv {

enum class MenuEntryKind { Popup, EndPopup, Item, Separator };

struct MenuEntry {
    MenuEntryKind kind;
    int id;            // command id of an item, 0 otherwise
    const char* text;  // popup or item text
    bool checked;      // check mark set in the resource
};

std::span<const MenuEntry> mainMenuEntries();

}  // namespace rfv
