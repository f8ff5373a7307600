#pragma once
// Dialog 101, "Update": its texts and its controls in dialog units, as the
// Qt dialog lays them out.
#include <array>
#include <string_view>

#include "rfv520_version.h"

namespace rfv::updater {

inline constexpr std::string_view kDialogCaption = "Update";
inline constexpr std::string_view kDialogFont = "ＭＳ Ｐゴシック";
inline constexpr int kDialogFontPoints = 9;
inline constexpr int kDialogWidth = 267;  // dialog units
inline constexpr int kDialogHeight = 105;

// Written into control 1001 when the dialog opens.
inline constexpr std::string_view kNoticeText =
    "ハンディ型スペクトラムアナライザ ＫＶＡ７１０／７３０ 用ＰＣソフト\r\n"
    "RFV520 Ver" RFV520_VERSION " をインストールします。\r\n";

enum class DialogControlKind { DefaultButton, Button, StaticText };

struct DialogControl {
    int id;
    DialogControlKind kind;
    std::string_view text;  // the notice control starts empty
    int x, y, width, height;
};

inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;
inline constexpr int kNoticeControl = 1001;

inline constexpr std::array<DialogControl, 4> kDialogControls{{
    {kOkButton, DialogControlKind::DefaultButton, "OK", 195, 85, 50, 14},
    {kCancelButton, DialogControlKind::Button, "ｷｬﾝｾﾙ", 125, 85, 50, 14},
    {-1, DialogControlKind::StaticText, "インストールを続けますか？", 125, 65, 100, 10},
    {kNoticeControl, DialogControlKind::StaticText, "", 5, 5, 255, 40},
}};

}  // namespace rfv::updater
