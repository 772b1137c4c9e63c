#pragma once
// The records of a level file: one language's catalog of islands and levels. Field names and
// order are the level file's own; a member missing from the file leaves its field at its
// default, 0 or empty.
//
// Box names: every box of a level is named by its grid position when it is created, the 0-based
// row index followed by the 0-based column index in decimal, without separator ("02", "110").
// mapList entries use these names; a box keeps its name after it has fallen.
//
// Each record is made from its member table below, one row MEMBER(type, name) per field in the
// file's order. The same table gives the record's forEachMember(), through which LevelFileCodec's
// two readers and its writer reach the fields, so a new field of the file is one new row.
// Traps: a type in a row must not contain a comma (alias it first), and only the types the
// readers know may appear: std::int32_t, std::string, std::vector of one of them, or a record.

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lettrail {

// clang-format off
#define LETTRAIL_LETTRAILS_MEMBERS(MEMBER)                                                        \
    /* the answer the selected letters must spell exactly */                                      \
    MEMBER(std::string, realWord)                                                                 \
    /* the letters in mapList order: box mapList[i] holds letter i */                             \
    MEMBER(std::string, word)                                                                     \
    /* box names in tracing order */                                                              \
    MEMBER(std::vector<std::string>, mapList)                                                     \
    /* clue; may be empty or blank */                                                             \
    MEMBER(std::string, soru)

#define LETTRAIL_THE_GRID_MEMBERS(MEMBER)                                                         \
    /* [row][column]; row 0 is the top row */                                                     \
    MEMBER(std::vector<std::vector<std::string>>, theGrid)                                        \
    /* the words, in the order hints take them */                                                 \
    MEMBER(std::vector<Lettrails>, lettrails)

#define LETTRAIL_LEVEL_DATA_MEMBERS(MEMBER)                                                       \
    MEMBER(std::int32_t, id)                                                                      \
    MEMBER(std::string, kategori)                                                                 \
    MEMBER(std::int32_t, row)                                                                     \
    MEMBER(std::int32_t, column)                                                                  \
    MEMBER(std::int32_t, kelimeCount)                                                             \
    /* JSON text of a TheGrid, parsed only when the level starts */                               \
    MEMBER(std::string, levelarea)                                                                \
    MEMBER(std::string, language)

#define LETTRAIL_DECLARE_MEMBER(type, name) type name{};
#define LETTRAIL_VISIT_MEMBER(type, name) visit(std::string_view(#name), self.name);
// clang-format on

/// One hidden word of a level.
struct Lettrails {
    LETTRAIL_LETTRAILS_MEMBERS(LETTRAIL_DECLARE_MEMBER)

    /// visit(name, member) for every member in the file's order; `self` is a Lettrails, const
    /// or not.
    template <class Self, class Visit>
    requires std::same_as<std::remove_const_t<Self>, Lettrails>
    static void forEachMember(Self& self, Visit&& visit) {
        LETTRAIL_LETTRAILS_MEMBERS(LETTRAIL_VISIT_MEMBER)
    }

    friend bool operator==(const Lettrails&, const Lettrails&) = default;
};

/// The decoded `levelarea` of a level.
struct TheGrid {
    LETTRAIL_THE_GRID_MEMBERS(LETTRAIL_DECLARE_MEMBER)

    /// As Lettrails::forEachMember().
    template <class Self, class Visit>
    requires std::same_as<std::remove_const_t<Self>, TheGrid>
    static void forEachMember(Self& self, Visit&& visit) {
        LETTRAIL_THE_GRID_MEMBERS(LETTRAIL_VISIT_MEMBER)
    }

    friend bool operator==(const TheGrid&, const TheGrid&) = default;
};

/// One level of the catalog.
struct LevelData {
    LETTRAIL_LEVEL_DATA_MEMBERS(LETTRAIL_DECLARE_MEMBER)

    /// As Lettrails::forEachMember().
    template <class Self, class Visit>
    requires std::same_as<std::remove_const_t<Self>, LevelData>
    static void forEachMember(Self& self, Visit&& visit) {
        LETTRAIL_LEVEL_DATA_MEMBERS(LETTRAIL_VISIT_MEMBER)
    }

    friend bool operator==(const LevelData&, const LevelData&) = default;
};

// The tables have done their work; no includer sees them.
#undef LETTRAIL_LETTRAILS_MEMBERS
#undef LETTRAIL_THE_GRID_MEMBERS
#undef LETTRAIL_LEVEL_DATA_MEMBERS
#undef LETTRAIL_DECLARE_MEMBER
#undef LETTRAIL_VISIT_MEMBER

/// A record of this file: a type whose members forEachMember() hands out by name.
template <class T>
concept LevelRecord = requires(T& record) {
    T::forEachMember(record, [](std::string_view, auto&) {});
};

/// Island number (from 1) -> its levels in order; the position is the level index.
using LevelCatalog = std::map<std::int32_t, std::vector<LevelData>>;

}  // namespace lettrail
