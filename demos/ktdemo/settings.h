// SPDX-License-Identifier: MIT
// ktdemo's settings record and its command line.
#pragma once

#include <string>

struct Settings {
    int wireframe = 0;
    int cullBackFaces = 1;
    int lighting = 1;
    int smoothShading = 1;
    int keepInView = 1;      // keep a moved object inside the view volume
    int beep = 1;            // toggles beep the device
    int depthFunction = 1;   // 0 less, 1 less-or-equal, 2 greater-or-equal, 3 greater
    int antialias = 0;       // 0 off, 1 fast, 2 nice
    int motionMode = 0;      // 0 object control, 1 eyepoint control
    int selectedObject = -1; // the entity count: the whole scene; negative: not chosen yet
    int width = 256, height = 256;
    float fov = 60.0f;  // vertical, degrees
    float zNear = 10.0f, zFar = 1000.0f;
    char name[80] = "ktdemo";
    char fileName[512] = "";  // DefaultSettings puts the shipped scene here
    int fileType = 3;         // 1 DXF, 2 JnDv1, 3 JnDv2
    int invertNormals = 0, smoothNormals = 0, reverseOrder = 0;
};

enum { FILE_DXF = 1, FILE_JNDV1 = 2, FILE_JNDV2 = 3 };

extern Settings Gflags;

// The defaults, with the shipped scene under the system root.
Settings DefaultSettings();

// Applies the command line to Gflags: one argument that is not an option
// names the scene file; otherwise options are read left to right, unknown
// ones ignored, and one lacking its value changes nothing.
void ParseCommandLine(int argc, const char* const* argv);

// The usage text: the scene file and every option, from the tables the
// command line is read with.
std::string UsageText(const char* program);
