#pragma once
// The output commands of the File menu: "Hard Copy(&H)..." fetches the
// analyzer's own screen into dialog 152; the screen capture saves the main
// window's client area as a BMP file or puts it on the clipboard; "Print"
// prints the whole window, scaled to fit the page.
namespace rfv {

struct ViewContext;
class CRFV520View;

inline constexpr const char* kPrintDocumentName = "ハードコピー";
inline constexpr int kPrintScreenWidth = 1024;
inline constexpr int kPrintScreenHeight = 768;

class OutputCommands {
public:
    OutputCommands(ViewContext& ctx, CRFV520View& view);

    void openHardCopy();       // 32807
    void saveScreenCapture();  // 32817
    void copyScreenCapture();  // 32821
    void printWindow();        // 32787

private:
    ViewContext& ctx_;
    CRFV520View& view_;
};

}  // namespace rfv
