#pragma once
// The program's texts as the widgets show them. They are UTF-8: the
// program's own words are ASCII, and outside text in them (a path, a file
// line, the instrument's version) has been made printable, which keeps whole
// UTF-8 characters only.
#include <QString>
#include <string_view>

namespace rfv {

inline QString programText(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace rfv
