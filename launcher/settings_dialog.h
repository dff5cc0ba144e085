#pragma once

// What every settings dialog of the launcher shares: it edits one file through its file logic
// `File` (core/settings_file.h), which lives from the dialog's creation to its destruction.
// The main window opens it for the file logic's arguments; its opening (FormShow) reads the
// file onto the controls, OK (sButton1, modal result OK) writes it from them, and "Отмена"
// (sButton2, modal result Cancel) and the close box write nothing. A new dialog is one unit
// deriving from SettingsDialog<File>: its layout table with those two buttons, FormCreate,
// and the steps below that map the file logic onto its controls.

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "context.h"
#include "core/settings_file.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/layout.h"

namespace launcher {

// Where OK and "Отмена" stand in a dialog's layout table, found while compiling.
struct DialogButtonRows {
    toolkit::Row<toolkit::Button> ok;
    toolkit::Row<toolkit::Button> cancel;
};
template <std::size_t count>
consteval DialogButtonRows dialog_button_rows(
    const std::array<toolkit::ControlSpec, count>& table) {
    return {toolkit::layout::row_of<toolkit::Button>(table, "sButton1"),
            toolkit::layout::row_of<toolkit::Button>(table, "sButton2")};
}

// A settings dialog as the main window opens it: the dialog that edits `File`, shown modally
// for the opening's arguments. Its result is not used.
template <class File>
class DialogOf {
  public:
    virtual void open_for(const typename File::Arguments& arguments) = 0;

  protected:
    ~DialogOf() = default;
};

template <SettingsFileLogic File>
class SettingsDialog : public toolkit::Form, public DialogOf<File> {
  public:
    using Arguments = typename File::Arguments;

    void open_for(const Arguments& arguments) final {
        arguments_ = arguments;
        show_modal();
    }
    // What the dialog was last opened for.
    const Arguments& arguments() const { return arguments_; }

    // At every showing, before the dialog comes on screen: the unit's preparation, then the
    // file read onto the controls. What the file logic reports is shown as the launcher's
    // message. An error stops the handler there (the error convention), so after_reading runs
    // only for an opening that read its file or found none.
    void FormShow() {
        before_reading();
        if (const OpeningReport report = file_->open(folder(), arguments_, sink()))
            context_.show_message(*report);
        after_reading();
    }
    // OK writes the file from the controls. The button's OK result ends the showing whatever
    // the handler did.
    void sButton1Click() {
        file_->confirm(folder(), arguments_, values(), context_.services.starter);
    }
    // Nothing is written. The button's Cancel result ends the showing already; close() ends
    // it with Cancel too, so the handler alone would close the dialog as well.
    void sButton2Click() { close(); }
    // Frees the file logic made at creation.
    void FormDestroy() { file_.reset(); }

    toolkit::Button& sButton1;
    toolkit::Button& sButton2;

  protected:
    SettingsDialog(Context& context, const toolkit::FormSpec& spec,
                   std::span<const toolkit::ControlSpec> controls, DialogButtonRows buttons)
        : Form(context.application, spec, controls),
          sButton1(control_at(buttons.ok)),
          sButton2(control_at(buttons.cancel)),
          context_(context) {
        on_create = [this] {
            file_.emplace();
            FormCreate();
        };
        on_show = [this] { FormShow(); };
        on_destroy = [this] { FormDestroy(); };
        sButton1.on_click = [this] { sButton1Click(); };
        sButton2.on_click = [this] { sButton2Click(); };
    }

    // The unit's own steps. Once, when the window exists: its items and pictures.
    virtual void FormCreate() = 0;
    // At every opening, before the file is read.
    virtual void before_reading() {}
    // Where the opening puts what it read: onto the controls.
    virtual typename File::Sink sink() = 0;
    // At every opening that the file did not stop with an error.
    virtual void after_reading() {}
    // What OK writes, as the controls hold it.
    virtual typename File::Values values() = 0;

    Context& context_;

  private:
    SettingsFolder folder() const {
        return {context_.state.application_directory, context_.code_page()};
    }

    std::optional<File> file_;
    Arguments arguments_{};
};

}  // namespace launcher
