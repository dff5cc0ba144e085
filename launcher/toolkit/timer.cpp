/*
 * Keeps the form window's timer set exactly while the timer is enabled; when the form has no
 * window, only the flag changes.
 */
#include "toolkit/timer.h"

#include "toolkit/form.h"

namespace toolkit {

Timer::Timer(Form& form, unsigned interval_ms, UINT_PTR id)
    : form_(form), interval_(interval_ms), id_(id) {}

Timer::~Timer() {
    if (enabled_ && form_.handle()) KillTimer(form_.handle(), id_);
}

void Timer::set_enabled(bool enabled) {
    enabled_ = enabled;
    apply();
}

void Timer::apply() {
    // With no window yet, enabled_ alone records whether the timer should run.
    if (!form_.handle()) return;
    if (enabled_)
        SetTimer(form_.handle(), id_, interval_, nullptr);
    else
        KillTimer(form_.handle(), id_);
}

}  // namespace toolkit
