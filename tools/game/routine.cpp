/*
 * Copies a file's key routine into executable memory and calls it there. Routine::map first
 * refuses builds for other processors and files that routine_problem faults. It then copies the
 * whole range [mapped_begin, mapped_end) into a fresh Mapping, which starts writable and becomes
 * read-execute once filled. Routine::run finds the entry by offsetting routine_entry() into that
 * copy and calls it with the key table, using the calling convention chosen for this build.
 * Routine owns its Mapping alone and can only be moved.
 */
#include "routine.h"

#include <cstring>

#include "layout.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace game {
namespace {

// Used as the size of every allocation, copy target, protection change and release, so all four
// always cover the same span.
constexpr std::size_t mapped_size = mapped_end - mapped_begin;

// The routine is entered as its prologue expects (layout.h): the table comes in RCX by the
// Win64 convention on every system, or in ECX by fastcall.
#if defined(__x86_64__) || defined(_M_X64)
constexpr bool runs_here = true;
using Entry = std::uint32_t(__attribute__((ms_abi)) *)(const std::uint8_t* keys);
// Ties the build to one routine: an x86-64 build can enter only the x86-64 routine, and the x86
// build only the x86 one.
static_assert(own_architecture == Architecture::x86_64);
#elif defined(__i386__) || defined(_M_IX86)
constexpr bool runs_here = true;
using Entry = std::uint32_t(__attribute__((fastcall)) *)(const std::uint8_t* keys);
static_assert(own_architecture == Architecture::x86);
#else
constexpr bool runs_here = false;  // map() refuses: nothing is entered
using Entry = std::uint32_t (*)(const std::uint8_t* keys);
#endif

}  // namespace

// Memory that holds a copy of the mapped part, read-only and executable once filled.
struct Routine::Mapping {
    void* memory = nullptr;

    Mapping() = default;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    // Also frees a half-built mapping: when protection fails after allocation, memory is already
    // set and is released here.
    ~Mapping() {
        if (!memory) return;
#ifdef _WIN32
        VirtualFree(memory, 0, MEM_RELEASE);
#else
        munmap(memory, mapped_size);
#endif
    }

    // Copies `part` in and makes it executable; false when the system refuses.
    bool fill(std::span<const std::uint8_t> part) {
#ifdef _WIN32
        // Writable first and executable only after the copy, so the memory is never writable and
        // executable at once.
        memory = VirtualAlloc(nullptr, mapped_size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!memory) return false;
        std::memcpy(memory, part.data(), part.size());
        DWORD old = 0;
        if (!VirtualProtect(memory, mapped_size, PAGE_EXECUTE_READ, &old)) return false;
        return FlushInstructionCache(GetCurrentProcess(), memory, mapped_size) != 0;
#else
        void* mapped =
            mmap(nullptr, mapped_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return false;
        // Set only after the mmap result is checked, so the destructor never unmaps MAP_FAILED.
        memory = mapped;
        std::memcpy(memory, part.data(), part.size());
        return mprotect(memory, mapped_size, PROT_READ | PROT_EXEC) == 0;
#endif
    }
};

bool can_run_routines() {
    return runs_here;
}

std::optional<Routine> Routine::map(std::span<const std::uint8_t> file, std::string& problem) {
    if (!runs_here) {
        problem = "key routines run on x86 and x86-64 only";
        return std::nullopt;
    }
    if (auto found = routine_problem(file)) {
        problem = std::move(*found);
        return std::nullopt;
    }
    auto mapping = std::make_unique<Mapping>();
    if (!mapping->fill(file.subspan(mapped_begin, mapped_size))) {
        problem = "the system refused executable memory for the key routine";
        return std::nullopt;
    }
    return Routine(std::move(mapping));
}

Routine::Routine(std::unique_ptr<Mapping> mapping) : mapping_(std::move(mapping)) {}
Routine::Routine(Routine&&) noexcept = default;
Routine& Routine::operator=(Routine&&) noexcept = default;
Routine::~Routine() = default;

std::uint32_t Routine::run(const KeyState& keys) const {
    const auto* start = static_cast<const std::uint8_t*>(mapping_->memory);
    // routine_entry() is a file offset, so subtracting mapped_begin gives its offset in the copy.
    // An entry at mapped_begin + 0x40 runs at start + 0x40.
    const auto entry = reinterpret_cast<Entry>(start + (routine_entry() - mapped_begin));
    // mapping_ is null in a moved-from Routine, so run needs one that still owns its mapping.
    return entry(keys.data());
}

}  // namespace game
