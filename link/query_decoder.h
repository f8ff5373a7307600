#pragma once
// Decoding of query replies (ids 200 to 238) into their settings fields, and
// the word scans the trace record parser shares.
#include <optional>
#include <string_view>

#include "model/settings.h"
#include "model/word_list.h"

namespace rfv {

// Index of the first word of list (from index first towards last, either
// direction) that is the beginning of text, letter case ignored.
std::optional<int> scanWords(std::string_view text, const WordList& list, int first, int last);
// Index of the first word equal to the whole text, letter case ignored.
std::optional<int> matchWholeWord(std::string_view text, const WordList& list);
// Index of the longest sweep word that is the beginning of text.
std::optional<int> scanSweepWord(std::string_view text);
// The C library's atoi rules, without its overflow: clamped to the int range.
int atoiText(std::string_view text);

// Decodes a reply to query id into its field. A reply that matches nothing
// leaves the field as it was; a number is brought into the field's range for
// the model in options (field_limits.h). RBW replies are read against the
// words of every model. Returns false for an id that is not a query.
bool decodeQueryReply(int id, std::string_view reply, AnalyzerSettings& settings,
                      AppOptions& options);

}  // namespace rfv
