#pragma once

// The display settings dialog: window or full screen, one of five sizes and scaling, read
// from game.ini at every opening and written back on OK.

#include "core/display_settings.h"
#include "settings_dialog.h"

namespace launcher {

class TForm4 : public SettingsDialog<display::SettingsFile> {
  public:
    explicit TForm4(Context& context);

    void FormCreate() override;
    void sm1Click();
    void sm2Click();

    toolkit::GroupBox& sGroupBox1;
    toolkit::Label& sLabel1;
    toolkit::ComboBox& sComboBox1;
    toolkit::RadioButton& sm1;
    toolkit::RadioButton& sm2;
    toolkit::CheckBox& mm;

  private:
    // The screen-size label, whatever the file holds.
    void before_reading() override;
    display::ChoiceSink sink() override;
    display::Choice values() override;
};

}  // namespace launcher
