// SPDX-License-Identifier: MIT
// The configuration record: every setting the daemon applies for one
// application, and everything else a configuration file carries, kept so
// that a file read and written again loses nothing.
#pragma once

#include <cstdint>

#include "tltoken.h"

inline constexpr int TL_NUM_DEVICES = 4;   // TESSLER, K520XTR, K210, K310
inline constexpr int TL_NUM_AXES = 6;
inline constexpr int TL_NUM_BUTTONS = 32;
inline constexpr int TL_TESSLER_BUTTONS = 6;
inline constexpr int TL_NUM_NULL_REGIONS = 7;  // six axes and the button curve
inline constexpr int TL_NUM_SENS = 7;          // six axes and the overall factor
inline constexpr int TL_NUM_CURVES = 9;        // TV, RV, MOTION_DATA_1..6, BUTTON_CURVE
inline constexpr int TL_CP_ROWS = 5, TL_CP_COLUMNS = 9, TL_CP_ITEMS = 7;
inline constexpr int TL_NAME_SIZE = 32, TL_KEYS_SIZE = 8192, TL_TEXT_SIZE = 256, TL_LABEL_SIZE = 65;
inline constexpr int TL_DEFAULT_HIGH_PASS = 0x7F8;

// Keyword tables; a value is stored as its keyword's index.
enum { TL_OWNER_DORVELL, TL_OWNER_USER, TL_OWNER_OEM };
enum { TL_PLATFORM_DOS, TL_PLATFORM_WINDOWS, TL_PLATFORM_XWINDOWS, TL_PLATFORM_WINDOWS_NT };
enum { TL_LEVEL_BEGINNER, TL_LEVEL_INTERMEDIATE, TL_LEVEL_EXPERT };
enum { TL_ORIENTATION_HORIZONTAL, TL_ORIENTATION_VERTICAL };
enum { TL_FALSE, TL_TRUE, TL_NEVER };
enum { TL_DEVICE_TESSLER, TL_DEVICE_K520XTR, TL_DEVICE_K210, TL_DEVICE_K310 };
// Function types: the function table a reference points into.
enum { TL_TYPE_UNDEFINED = -1, TL_TYPE_MASK, TL_TYPE_NUMBER, TL_TYPE_CHARACTERS, TL_TYPE_AXIS };
enum { TL_MODE_HOLD, TL_MODE_SINGLE, TL_MODE_REPEAT_FEATHERED, TL_MODE_REPEAT_CONSTANT };

// One step of a parsed key string; element 0 of a list holds the count.
struct TlKeyAction {
    uint8_t kind;
    uint32_t value1;
    uint32_t value2;
};

// One user-defined function of the three function tables.
struct TlFunctionEntry {
    char name[TL_NAME_SIZE];
    char label[TL_NAME_SIZE];
    uint32_t mask;               // mask functions
    int number;                  // number functions
    char keys[TL_KEYS_SIZE];     // key-string functions
    TlKeyAction* actions;        // their parsed key string
};

struct TlAxisMap {
    char text[7];
    uint8_t axis[6];   // 0..5, or 255 for a position that maps no axis
    int reversed[6];
};

struct TlMotionMap {
    int type, index, mode;
    float percentA, percentB, rate;
};

struct TlButtonMap {
    int type, index, mode;
    float rate;
};

struct TlNullRegion {
    float negMin, negMax, posMin, posMax;
};

struct TlCurvePoint {
    float x, y;
};

struct TlCurveSegment {
    float xStart, xEnd, slope, intercept;
};

struct TlCurve {
    int numPoints;
    TlCurvePoint* points;
    int numSegments;
    TlCurveSegment* segments;
};

struct TlConfig {
    int versionMajor, versionMinor;
    int appNumberMajor, appNumberMinor;
    int fileRevisionMajor, fileRevisionMinor;
    char appName[TL_TEXT_SIZE];
    int owner, platform, level, orientation;
    char driverType[TL_TEXT_SIZE];
    int hideFile;
    int numExecutables;
    char** executables;
    int numCopyFiles;
    char** copyFiles;
    char* commandLine;
    int numCustom;
    TlTokenList* custom;
    int showInstructions;
    int numInstructions;
    char** instructions;
    char motionLabelPos[TL_NUM_AXES][TL_LABEL_SIZE];
    char motionLabelNeg[TL_NUM_AXES][TL_LABEL_SIZE];
    float appMin[TL_NUM_AXES], appMax[TL_NUM_AXES];
    int highPassMask[6];  // BEG, INT, EXP DFLT, then BEG, INT, EXP USER
    int currentHighPassMask;
    uint32_t bitFieldDflt, bitFieldUser;
    int numButtonMasks;
    TlFunctionEntry* buttonMasks;
    int numButtonNumbers;
    TlFunctionEntry* buttonNumbers;
    int numButtonCharacters;
    TlFunctionEntry* buttonCharacters;

    int devicePresent[TL_NUM_DEVICES];
    TlAxisMap axisMapHrzDflt[TL_NUM_DEVICES], axisMapVrtDflt[TL_NUM_DEVICES];
    TlAxisMap axisMapHrzUser[TL_NUM_DEVICES], axisMapVrtUser[TL_NUM_DEVICES];
    TlAxisMap* currentAxisMap[TL_NUM_DEVICES];
    TlMotionMap motionMapPosDflt[TL_NUM_DEVICES][TL_NUM_AXES], motionMapNegDflt[TL_NUM_DEVICES][TL_NUM_AXES];
    TlMotionMap motionMapPosUser[TL_NUM_DEVICES][TL_NUM_AXES], motionMapNegUser[TL_NUM_DEVICES][TL_NUM_AXES];
    TlButtonMap buttonDflt[TL_NUM_DEVICES][TL_NUM_BUTTONS], buttonUser[TL_NUM_DEVICES][TL_NUM_BUTTONS];
    TlNullRegion nullRegionDflt[TL_NUM_DEVICES][TL_NUM_NULL_REGIONS];
    TlNullRegion nullRegionUser[TL_NUM_DEVICES][TL_NUM_NULL_REGIONS];
    float tuningScalars[TL_NUM_DEVICES][TL_NUM_AXES];
    float sensBegDflt[TL_NUM_DEVICES][TL_NUM_SENS], sensIntDflt[TL_NUM_DEVICES][TL_NUM_SENS];
    float sensExpDflt[TL_NUM_DEVICES][TL_NUM_SENS], sensBegUser[TL_NUM_DEVICES][TL_NUM_SENS];
    float sensIntUser[TL_NUM_DEVICES][TL_NUM_SENS], sensExpUser[TL_NUM_DEVICES][TL_NUM_SENS];
    float* currentSens[TL_NUM_DEVICES];
    int samplingFrequency[TL_NUM_DEVICES];
    int controlPointsPresent[TL_NUM_DEVICES][TL_NUM_CURVES];
    float controlPoints[TL_NUM_DEVICES][TL_NUM_CURVES][TL_CP_ROWS][TL_CP_COLUMNS];
    int curvePresent[TL_NUM_DEVICES][TL_NUM_CURVES];
    int curveAllocated[TL_NUM_DEVICES][TL_NUM_CURVES];
    TlCurve curves[TL_NUM_DEVICES][TL_NUM_CURVES];
};

// Result codes of TlReadConfigFile and TlWriteConfigFile.
enum : int {
    TL_OK = 0,
    TL_NULL_RECORD = -1,
    TL_OLD_FORMAT = -2,
    TL_FILE_ERROR = -3,  // cannot be opened (read) or created (write)
    TL_BAD_KEY = -4,
    TL_OUT_OF_MEMORY = -5,
    TL_NEW_FORMAT = -6,
    TL_OWNER_ERROR = -7,  // a save could not keep the file's owner; the file is as it was
};

void TlInitConfigStructure(TlConfig* config);
void TlFreeConfigStructure(TlConfig* config);
int TlReadConfigFile(TlConfig* config, const char* path);
void TlFreeArrayOfStrings(int count, char** strings);
void TlFreeStringArray(TlTokenList* list);
void TlFreeMotionData(TlCurve* curve);

// Parses a key string ("+65:4 -65 f2") into a new action list (element 0
// holds the count); 0, or TL_OUT_OF_MEMORY.
int TlParseKeyString(const char* keys, TlKeyAction** actions);

// ---- names shared by the reader and the writer ----
extern const char* const tlOwnerNames[3];
extern const char* const tlPlatformNames[4];
extern const char* const tlLevelNames[3];
extern const char* const tlOrientationNames[2];
extern const char* const tlTrivialNames[3];
extern const char* const tlDeviceNames[TL_NUM_DEVICES];
extern const char* const tlModeNames[4];
extern const char* const tlCurveNames[TL_NUM_CURVES];
// The key of button n (0-based) of a set ("DFLT" or "USER") for a device.
void TlButtonKey(char* out, int size, int device, int n, const char* set);
// The key of null region n (0-based; 6 is the button curve's).
void TlNullRegionKey(char* out, int size, int n, const char* set);
