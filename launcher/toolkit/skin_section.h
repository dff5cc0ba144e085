#pragma once

// A section of the skin, named as the skin text names it. Each control class names its own
// section once (ControlKind); the windows' own sections are below.

#include <compare>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "toolkit/formats/skin_data.h"

namespace toolkit {

class Section {
  public:
    // A name that the skin format lacks does not compile.
    consteval explicit Section(std::string_view name) : index_(index_of(name)) {}
    // The section of that name, found while running; nothing for a name the skin lacks.
    static std::optional<Section> named(std::string_view name) {
        for (std::size_t index = 0; index < skin::section_names.size(); ++index)
            if (skin::section_names[index] == name) return Section(index);
        return std::nullopt;
    }

    constexpr std::size_t index() const { return index_; }
    constexpr std::string_view name() const { return skin::section_names[index_]; }
    friend constexpr auto operator<=>(Section, Section) = default;

    // The windows' face and text, and their frames (title bar, border, caption buttons).
    static const Section form;
    static const Section caption;

  private:
    constexpr explicit Section(std::size_t index) : index_(index) {}
    static consteval std::size_t index_of(std::string_view name) {
        for (std::size_t index = 0; index < skin::section_names.size(); ++index)
            if (skin::section_names[index] == name) return index;
        throw std::logic_error("the skin has no section of that name");
    }

    std::size_t index_;
};

inline constexpr Section Section::form{"FORM"};
inline constexpr Section Section::caption{"CAPTION"};

}  // namespace toolkit
