#pragma once

// The start-up sequence: the toolkit, the title, the main window, then the settings dialogs
// in the order of their list; at the end, the windows are destroyed in reverse order. The program
// shows the main window as soon as it exists and makes the dialogs right after its first painting,
// before the event loop handles anything, so no input can reach a window that is not there yet.

#include <memory>
#include <tuple>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "context.h"

namespace launcher {

// The settings dialogs, made in this order after the main window, which owns them and opens
// them. A new dialog is its unit, its file logic and one entry here.
template <class... Dialog>
struct DialogList {};
using SettingsDialogs = DialogList<TForm2, TForm3, TForm4>;

class Launcher {
  public:
    explicit Launcher(platform::Services services);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Creates the main window, then the settings dialogs.
    void create_windows();
    // The first half of create_windows: the main window alone.
    void create_main_window();
    // Shows the main window, creates the dialogs not made yet and runs the event loop until
    // the main window is closed.
    void run();

    Context& context() { return context_; }
    toolkit::Application& application() { return application_; }
    TForm1& form1() { return window<TForm1>(); }
    // A window of the launcher by its class.
    template <class Window>
    Window& window() {
        return *std::get<std::unique_ptr<Window>>(windows_);
    }
    // The settings dialogs in the order they are made; empty before they are.
    std::vector<toolkit::Form*> dialogs();

  private:
    // The windows in the order they are made: the main window first, then the dialogs. They
    // are destroyed in the reverse order.
    template <class List>
    struct WindowsOf;
    template <class... Dialog>
    struct WindowsOf<DialogList<Dialog...>> {
        using type = std::tuple<std::unique_ptr<TForm1>, std::unique_ptr<Dialog>...>;
    };
    using Windows = WindowsOf<SettingsDialogs>::type;

    void create_dialogs();

    toolkit::Application application_;
    Context context_;
    Windows windows_;
};

}  // namespace launcher
