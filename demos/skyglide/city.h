// SPDX-License-Identifier: MIT
// The wire-frame city of skyglide: the line lists of the buildings and the
// ground, and the vertex tables that let each shared corner be transformed
// once per picture.
#pragma once

#include <array>
#include <vector>

namespace skyglide {

// One point of a line list: move to it (pen 0) or draw a line from the
// previous point to it (pen 1). `uniq` is its entry in the vertex table.
struct LinePoint {
    int pen;
    int x, y, z;
    int uniq;
};

// One corner shared by the points with its coordinates: the first record
// that has them, and its eye coordinates of the picture being drawn.
struct UniqPoint {
    int record;
    float eye[3];
};

inline constexpr int kBuildings = 23;
inline constexpr int kBldgRecords = kBuildings * 30;  // six faces of five points
inline constexpr int kLandRecords = 100 * 5;          // 10 x 10 squares of five points

// A box from the ground up to height h.
struct Box {
    int x0, x1, z0, z1, h;
};
extern const std::array<Box, kBuildings> kBoxes;

struct City {
    std::array<LinePoint, kBldgRecords> bldg;
    std::array<LinePoint, kLandRecords> land;
    std::vector<UniqPoint> buniq, luniq;
};

// Fills the line lists and their vertex tables.
void BuildCity(City& city);

// Gives every record the vertex-table entry of the first earlier record with
// the same coordinates, or a new one; returns the table.
std::vector<UniqPoint> GetUniqPoints(LinePoint* records, int count);

}  // namespace skyglide
