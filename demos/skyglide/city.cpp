// SPDX-License-Identifier: MIT
#include "city.h"

#include <cstddef>

namespace skyglide {

// Each entry is x0, x1, z0, z1 and the height. All the boxes stand within -290 to 290, inside the
// ground grid.
const std::array<Box, kBuildings> kBoxes = {{
    {-290, -210, -290, -258, 158}, {-290, -215, 10, 90, 29},    {-190, -110, -190, -180, 48},
    {-190, -146, -90, -10, 182},   {-190, -110, 10, 23, 65},    {-190, -130, 110, 190, 100},
    {-90, -10, -290, -245, 223},   {-90, -47, -190, -110, 187}, {-90, -10, -90, -82, 37},
    {-90, -38, 10, 90, 143},       {-90, -10, 110, 165, 276},   {10, 39, 10, 90, 254},
    {10, 90, 110, 143, 166},       {10, 70, 210, 290, 96},      {110, 190, -190, -145, 222},
    {110, 164, -90, -10, 126},     {110, 190, 10, 12, 13},      {110, 173, 110, 190, 84},
    {210, 290, -290, -238, 255},   {210, 235, -190, -110, 273}, {210, 290, -90, -59, 151},
    {210, 277, 10, 90, 64},        {210, 290, 210, 231, 105},
}};

namespace {

// The ground spans -500 to 500 in x and z in squares of 100, which makes 10 by 10 squares and
// fills kLandRecords exactly.
constexpr int kGround = 500, kSquare = 100;

// A closed outline of four corners: a move to the first, then draws to the
// other three and back to the first.
template <std::size_t N>
void Face(std::array<LinePoint, N>& list, int& at, const int (&corners)[4][3])
{
    // Each face adds five records, and at advances by five. The fifth record draws back to corner
    // 0, which closes the outline. uniq is set to -1 until GetUniqPoints fills it.
    for (int i = 0; i < 5; i++) {
        const int* c = corners[i % 4];
        list[at++] = {i == 0 ? 0 : 1, c[0], c[1], c[2], -1};
    }
}

void Building(std::array<LinePoint, kBldgRecords>& list, int& at, const Box& b)
{
    const int x0 = b.x0, x1 = b.x1, z0 = b.z0, z1 = b.z1, h = b.h;
    const int faces[6][4][3] = {
        {{x0, 0, z0}, {x0, h, z0}, {x1, h, z0}, {x1, 0, z0}},  // front
        {{x1, 0, z0}, {x1, h, z0}, {x1, h, z1}, {x1, 0, z1}},  // right
        {{x1, 0, z1}, {x1, h, z1}, {x0, h, z1}, {x0, 0, z1}},  // back
        {{x0, 0, z1}, {x0, h, z1}, {x0, h, z0}, {x0, 0, z0}},  // left
        {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}},  // bottom
        {{x0, h, z0}, {x0, h, z1}, {x1, h, z1}, {x1, h, z0}},  // top
    };
    // Six faces of five records make 30 records per box, so the 23 boxes fill all 690 building
    // records.
    for (const auto& f : faces)
        Face(list, at, f);
}

}  // namespace

std::vector<UniqPoint> GetUniqPoints(LinePoint* records, int count)
{
    std::vector<UniqPoint> table;
    for (int i = 0; i < count; i++) {
        LinePoint& p = records[i];
        p.uniq = -1;
        // Each record is compared with every table entry found so far, so the first record with
        // given coordinates owns the entry. For example, the closing fifth record of a face gets
        // the same entry as that face's first record.
        for (std::size_t u = 0; u < table.size() && p.uniq < 0; u++) {
            const LinePoint& q = records[table[u].record];
            if (q.x == p.x && q.y == p.y && q.z == p.z)
                p.uniq = static_cast<int>(u);
        }
        if (p.uniq < 0) {
            p.uniq = static_cast<int>(table.size());
            // eye starts at zero. ProjectObject fills it for each picture.
            table.push_back({i, {0, 0, 0}});
        }
    }
    return table;
}

void BuildCity(City& city)
{
    int at = 0;
    for (const Box& b : kBoxes)
        Building(city.bldg, at, b);
    // at restarts at 0 because the ground records go into their own list.
    at = 0;
    for (int x0 = -kGround; x0 < kGround; x0 += kSquare)
        for (int z0 = -kGround; z0 < kGround; z0 += kSquare) {
            const int x1 = x0 + kSquare, z1 = z0 + kSquare;
            const int square[4][3] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
            Face(city.land, at, square);
        }
    // The vertex tables are built last, because they read the coordinates of the finished lists.
    city.buniq = GetUniqPoints(city.bldg.data(), kBldgRecords);
    city.luniq = GetUniqPoints(city.land.data(), kLandRecords);
}

}  // namespace skyglide
