// SPDX-License-Identifier: MIT
// The DXF subset ktdemo reads, in two stages: ParseDxf turns the file into
// lists of layers and entities; ReadDxf (loaders.h) turns those into a scene.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// ---- groups: a code line, then a value line ----

enum class DxfValue { Text, Float, Int, Comment };

// The kind of value a group code carries.
DxfValue DxfValueKind(int code);

constexpr size_t kDxfLineMax = 256;

struct DxfGroup {
    int code = 0;
    DxfValue kind = DxfValue::Text;
    char text[kDxfLineMax + 1] = "";  // text and comment values
    int i = 0;
    float f = 0.0f;

    bool Is(int c, const char* value) const;  // a text group with this code and value
};

// Lines of up to 256 characters; a longer line is cut there.
class DxfLineReader {
public:
    explicit DxfLineReader(const char* fileName);
    ~DxfLineReader();
    DxfLineReader(const DxfLineReader&) = delete;
    DxfLineReader& operator=(const DxfLineReader&) = delete;
    bool ok() const { return file_ != nullptr; }
    // The next line without its line end; false at the end of the file.
    bool Next(char (&line)[kDxfLineMax + 1]);

private:
    FILE* file_;
};

// 1 when a code line and a value line were read and converted.
int ReadGroup(DxfLineReader& in, DxfGroup& group);

// ---- the lists ----

enum class DxfKind { Line, Point, Trace, Solid, Face, Polyline };

struct DxfVertex {
    float point[3] = {0, 0, 0};
    int flags = 0;
    int index[4] = {0, 0, 0, 0};  // codes 71 to 74: a face record's vertex numbers
};

struct DxfEntity {
    std::string layer = "Unknown";
    int colour = 256;  // 256: the layer's
    DxfKind kind = DxfKind::Line;
    float corner[4][3] = {};  // codes 1x, 2x, 3x for x = 0..3
    // A polyline's flags (70), the values of codes 71 to 74, its vertices
    // and its face records (vertices whose flags are exactly 128).
    int flags = 0;
    int counts[4] = {0, 0, 0, 0};
    std::vector<DxfVertex> vertices, faces;
};

struct DxfLayer {
    std::string name = "Unknown";
    int colour = 0;
    std::vector<size_t> entities;  // into DxfLists::entities, in file order
};

struct DxfLists {
    std::vector<DxfLayer> layers;
    std::vector<DxfEntity> entities;
};

// 1 when the file was read up to its EOF group.
int ParseDxf(const char* fileName, DxfLists& lists);
