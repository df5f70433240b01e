#pragma once

#include <cstdint>
#include <vector>

#include "storage/NrbfDocument.h"
#include "storage/Result.h"

namespace ringshot::nrbf {

// Writes a document as the runtime's binary formatter would write the same object graph, byte for byte:
// objects in the order the formatter visits them (the root, then each referenced object in order of first
// reference), class metadata once per class and ClassWithId for later objects of the class, each library
// record just before the first record that needs it, runs of nulls in arrays as null-run records, the
// single-dimension record kinds for arrays of strings, objects and primitives, value-type objects marked
// `inlineValue` in place. Object ids are renumbered the way the formatter numbers them (its counter also
// advances when it looks up an object it has already written, unless it is the object looked up just
// before). Strings are shared by value: each distinct string is written once and referred to afterwards,
// which is what the formatter writes for strings that are one object in the program (literals).
// Fails only for an inconsistent document: a dangling reference, a value that does not fit its member
// type, a class name with two member layouts, an element count that does not match the lengths.
Result<std::vector<std::uint8_t>> writeNrbf(const Document& document);

// The records of a run of `run` nulls in an array, as the formatter writes them: none for 0, ObjectNull
// for 1, ObjectNullMultiple256 up to 255, ObjectNullMultiple beyond.
struct NullRunBytes {
    std::uint8_t bytes[5] = {};
    std::size_t size = 0;
};
NullRunBytes nullRunBytes(std::size_t run);

}  // namespace ringshot::nrbf
