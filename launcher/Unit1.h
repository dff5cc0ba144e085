#pragma once

// The launcher's main window: the portrait and five buttons that open the dialogs and start
// the game.

#include <string_view>
#include <vector>

#include "context.h"
#include "toolkit/form.h"
#include "toolkit/skin_manager.h"

namespace launcher {

class TForm1 : public toolkit::Form {
  public:
    explicit TForm1(Context& context);

    // The settings dialogs the buttons open, made after the main window; each button finds
    // its dialog by the file logic that the dialog edits.
    void set_dialogs(std::vector<toolkit::Form*> dialogs);

    void FormCreate();
    void sButton1Click();
    void sButton2Click();
    void sButton3Click();
    void sButton4Click();
    void sButton5Click();

    toolkit::SkinManager sSkinManager1;
    toolkit::Button& sButton1;
    toolkit::Button& sButton2;
    toolkit::Button& sButton3;
    toolkit::Button& sButton4;
    toolkit::Button& sButton5;
    toolkit::Image& Image1;

  private:
    // The gamepad buttons: test the pad, then open the gamepad dialog for it.
    void open_gamepad(unsigned pad, std::string_view file_name, std::string_view absent_message);
    // Shows the dialog that edits `File` modally for `arguments`.
    template <class File>
    void open_dialog(const typename File::Arguments& arguments = {});

    Context& context_;
    std::vector<toolkit::Form*> dialogs_;
};

}  // namespace launcher
