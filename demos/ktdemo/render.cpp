// SPDX-License-Identifier: MIT
#include "render.h"

#include <GL/gl.h>
#include <algorithm>

#include "drawwalk.h"
#include "winhooks.h"

namespace {

// Indexed by the primitive type, from 0 to GR_NUM_TYPES - 1, in the order of the type constants.
// Indices 0 and 1 both map to GL_POINTS.
constexpr GLenum kGLMode[GR_NUM_TYPES] = {
    GL_POINTS,    GL_POINTS,         GL_LINES,        GL_LINE_STRIP, GL_LINE_LOOP, GL_POLYGON,
    GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS,      GL_QUAD_STRIP,
};

// The sink that grWalkEntity drives. Each method maps to immediate-mode GL calls, so drawing must
// happen between glNewList/glEndList or with a current context.
struct GLSink {
    void begin(int type) { glBegin(kGLMode[type]); }
    void end() { glEnd(); }
    void material(const grMaterial& m)
    {
        glColor4fv(m.color.data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient.data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse.data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular.data());
    }
    void emission(const grVec4& e) { glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, e.data()); }
    void shininess(float s) { glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, s); }
    void normal(const float* n) { glNormal3fv(n); }
    void vertex(const grVec4& p) { glVertex4fv(p.data()); }
};

// Only three light units are used; lights after the third in the scene are ignored.
constexpr GLenum kLightUnits[3] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2};

}  // namespace

void grDrawEntity(grEntity& entity)
{
    GLSink sink;
    grWalkEntity(entity, sink);
}

// The list records line width 2 and a white colour and material with zero shininess. Calling the
// list leaves that GL state set for whatever is drawn after it.
void grCreateSelection(int list, const grVec4& min, const grVec4& max, float len)
{
    static constexpr grVec4 kWhite{1, 1, 1, 1};
    glNewList(static_cast<GLuint>(list), GL_COMPILE);
    glLineWidth(2.0f);
    glColor4fv(kWhite.data());
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION})
        glMaterialfv(GL_FRONT_AND_BACK, what, kWhite.data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
    glBegin(GL_LINES);
    for (const grSegment& s : grSelectionSegments(min, max, len)) {
        glVertex4fv(s[0].data());
        glVertex4fv(s[1].data());
    }
    glEnd();
    glEndList();
}

// Returns 1 also for a null scene or one with no entities. Only a failed glGenLists gives 0.
int grCreateDisplayLists(grScene* scene)
{
    if (!scene)
        return 1;
    const size_t lights = std::min<size_t>(scene->lights.size(), 3);
    for (size_t i = 0; i < lights; i++) {
        const grLight& l = scene->lights[i];
        glLightfv(kLightUnits[i], GL_POSITION, l.position.data());
        glLightfv(kLightUnits[i], GL_AMBIENT, l.ambient.data());
        glLightfv(kLightUnits[i], GL_DIFFUSE, l.diffuse.data());
        glLightfv(kLightUnits[i], GL_SPECULAR, l.specular.data());
    }
    // Lighting is switched off when the scene has no lights, so that geometry still shows in its
    // colours.
    if (lights > 0) {
        glEnable(GL_LIGHTING);
        for (size_t i = 0; i < lights; i++)
            glEnable(kLightUnits[i]);
    } else {
        glDisable(GL_LIGHTING);
    }
    if (scene->entities.empty())
        return 1;
    // Two ids per entity plus one for the scene's box: 3 entities need 7 ids, base..base+5 for the
    // entity pairs and base+6 for the scene.
    const GLsizei n = static_cast<GLsizei>(2 * scene->entities.size() + 1);
    const int base = static_cast<int>(glGenLists(n));
    // glGenLists returns 0 when it cannot reserve n consecutive ids.
    if (base == 0) {
        WinExit();
        return 0;
    }
    for (size_t i = 0; i < scene->entities.size(); i++) {
        grEntity& e = scene->entities[i];
        // Entity i gets the even offset 2i for its geometry and 2i + 1 for its selection box.
        e.displayList = base + 2 * static_cast<int>(i);
        e.selectionList = e.displayList + 1;
        glNewList(static_cast<GLuint>(e.displayList), GL_COMPILE);
        grDrawEntity(e);
        glEndList();
        // The corner marks are a tenth of the entity's size long.
        grCreateSelection(e.selectionList, e.minCorner, e.maxCorner, e.size * 0.1f);
    }
    scene->selectionList = base + n - 1;
    grCreateSelection(scene->selectionList, scene->minCorner, scene->maxCorner, scene->size * 0.1f);
    return 1;
}
