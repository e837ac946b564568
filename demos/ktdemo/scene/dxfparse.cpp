// SPDX-License-Identifier: MIT
// The first stage of DXF reading: sections, the layer table, and the
// entities ktdemo shows (LINE, POINT, TRACE, SOLID, 3DFACE and polylines
// with their vertices), gathered into lists. Only text groups steer.
#include <cstring>

#include "dxf.h"

namespace {

// The entity kinds that start an entity of their own (POLYLINE has its reader).
constexpr const char* kStartKinds[] = {"LINE", "POINT", "TRACE", "SOLID", "3DFACE"};
constexpr DxfKind kStartKind[] = {DxfKind::Line, DxfKind::Point, DxfKind::Trace, DxfKind::Solid, DxfKind::Face};

// Reads and passes over groups up to a group 0 with the given text.
int SkipTo(DxfLineReader& in, DxfGroup& g, const char* end)
{
    while (ReadGroup(in, g))
        if (g.Is(0, end))
            return 1;
    return 0;
}

// Reads up to the next text group, which names a section or a table.
int NextText(DxfLineReader& in, DxfGroup& g)
{
    while (ReadGroup(in, g))
        if (g.kind == DxfValue::Text)
            return 1;
    return 0;
}

int ReadLayerTable(DxfLineReader& in, DxfGroup& g, DxfLists& lists)
{
    DxfLayer* current = nullptr;
    while (ReadGroup(in, g)) {
        if (g.Is(0, "ENDTAB"))
            return 1;
        if (g.Is(0, "LAYER")) {
            lists.layers.emplace_back();
            current = &lists.layers.back();
        } else if (current && g.code == 2 && g.kind == DxfValue::Text) {
            current->name = g.text;
        } else if (current && g.code == 62) {
            current->colour = g.i;
        }
    }
    return 0;
}

int ReadTables(DxfLineReader& in, DxfGroup& g, DxfLists& lists)
{
    while (ReadGroup(in, g)) {
        if (g.Is(0, "ENDSEC"))
            return 1;
        if (!g.Is(0, "TABLE"))
            continue;
        if (!NextText(in, g))  // the table's name
            return 0;
        const int ok = strcmp(g.text, "LAYER") == 0 ? ReadLayerTable(in, g, lists) : SkipTo(in, g, "ENDTAB");
        if (!ok)
            return 0;
    }
    return 0;
}

// Layer and colour groups, which every entity and a polyline's vertices share.
bool EntityCommon(const DxfGroup& g, DxfEntity& e)
{
    if (g.code == 8 && g.kind == DxfValue::Text) {
        e.layer = g.text;
        return true;
    }
    if (g.code == 62) {
        e.colour = g.i;
        return true;
    }
    return false;
}

void CloseVertex(DxfEntity& poly, DxfVertex*& v)
{
    if (v && v->flags == 128) {
        poly.faces.push_back(*v);
        poly.vertices.pop_back();
    }
    v = nullptr;
}

// A polyline's groups up to its SEQEND. The vertex being read sits at the end
// of the vertex list until the next group 0 tells where it belongs.
int ReadPolyline(DxfLineReader& in, DxfGroup& g, DxfEntity& poly)
{
    DxfVertex* v = nullptr;
    while (ReadGroup(in, g)) {
        if (g.code == 0) {
            CloseVertex(poly, v);
            if (g.Is(0, "SEQEND"))
                return 1;
            if (g.Is(0, "VERTEX")) {
                poly.vertices.emplace_back();
                v = &poly.vertices.back();
            }
        } else if (EntityCommon(g, poly)) {
        } else if (g.code == 70) {
            (v ? v->flags : poly.flags) = g.i;
        } else if (g.code >= 71 && g.code <= 74) {
            (v ? v->index : poly.counts)[g.code - 71] = g.i;
        } else if (v && (g.code == 10 || g.code == 20 || g.code == 30)) {
            v->point[g.code / 10 - 1] = g.f;
        }
    }
    return 0;
}

int ReadEntities(DxfLineReader& in, DxfGroup& g, DxfLists& lists)
{
    DxfEntity* current = nullptr;
    while (ReadGroup(in, g)) {
        if (g.code != 0) {
            if (!current || EntityCommon(g, *current))
                continue;
            // Corner k of codes 1k, 2k, 3k.
            if (g.code >= 10 && g.code <= 33 && g.code % 10 <= 3)
                current->corner[g.code % 10][g.code / 10 - 1] = g.f;
            continue;
        }
        current = nullptr;
        if (g.Is(0, "ENDSEC"))
            return 1;
        if (g.Is(0, "POLYLINE")) {
            lists.entities.emplace_back();
            lists.entities.back().kind = DxfKind::Polyline;
            if (!ReadPolyline(in, g, lists.entities.back()))
                return 0;
            continue;
        }
        for (size_t k = 0; k < std::size(kStartKinds); k++)
            if (g.Is(0, kStartKinds[k])) {
                lists.entities.emplace_back();
                current = &lists.entities.back();
                current->kind = kStartKind[k];
            }
    }
    return 0;
}

}  // namespace

int ParseDxf(const char* fileName, DxfLists& lists)
{
    DxfLineReader in(fileName);
    if (!in.ok())
        return 0;
    DxfGroup g;
    while (ReadGroup(in, g)) {
        if (g.Is(0, "EOF"))
            return 1;
        if (!g.Is(0, "SECTION"))
            continue;
        if (!NextText(in, g))  // the section's name
            return 0;
        int ok;
        if (strcmp(g.text, "TABLES") == 0)
            ok = ReadTables(in, g, lists);
        else if (strcmp(g.text, "ENTITIES") == 0)
            ok = ReadEntities(in, g, lists);
        else  // HEADER, BLOCKS and any other section
            ok = SkipTo(in, g, "ENDSEC");
        if (!ok)
            return 0;
    }
    return 0;
}
