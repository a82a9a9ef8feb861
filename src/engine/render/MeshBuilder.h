#pragma once
// Procedural meshes built on the CPU: primitive shapes (boxes with rounded edges, planes, tubes swept
// along a path, tori, prisms, bumpy ellipsoids) and the board pieces made from them. MeshLibrary calls
// the piece builders by name; use the primitives directly for a mesh of your own.
//
// Piece meshes fit one board cell: x and z within [-0.5, 0.5], standing on y = -0.5 (the board's
// surface under a unit block centred at its object's origin), y up, local +z away from the viewer.
// Every builder returns unit normals and front faces wound counter-clockwise about the outward normal.

#include <span>

#include "engine/core/Vector.h"
#include "engine/render/Mesh.h"

namespace Engine {

class MeshBuilder {
public:
    // A box of the given size centred on the origin whose edges and corners are rounded with the
    // radius (clamped to half the smallest side), each rounding made of cornerSegments steps; the flat
    // middle is split heightDivisions times along y (rows a bending mesh needs; other directions stay
    // whole). Radius 0 gives a sharp box. Texture coordinates run 0..1 across each face.
    static Mesh RoundedBox(Vector3 size, float radius, int cornerSegments, int heightDivisions = 1);
    static Mesh Box(Vector3 size) { return RoundedBox(size, 0, 0, 1); }
    // A flat rectangle on the xz plane facing +y, centred on the origin, texture coordinates 0..1 with
    // v along +z.
    static Mesh Plane(Vector2 size, int divisions = 1);
    // A rectangle on the xy plane facing -z (towards a camera looking along +z), centred on the origin.
    static Mesh Quad(Vector2 size);
    // A round tube of the given radius along a polyline that lies in the plane with normal planeNormal;
    // closed joins the last point to the first, capEnds closes an open tube with flat discs.
    static Mesh Tube(std::span<const Vector3> path, Vector3 planeNormal, float radius, int sides, bool closed,
                     bool capEnds);
    // A ring (or an arc of arcDegrees from +x towards +z) around the y axis on the xz plane.
    static Mesh Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments,
                      float arcDegrees = 360.0f, bool capEnds = true);
    // A convex outline on the xz plane extruded from bottom to top.
    static Mesh Prism(std::span<const Vector2> outline, float bottom, float top);
    // An ellipsoid centred on the origin whose surface swells and dips by bumpiness (a fraction of the
    // radius) bumpFrequency times around and over it; bumpiness 0 is a smooth ellipsoid.
    static Mesh Ellipsoid(Vector3 radii, int rings, int segments, float bumpiness = 0, int bumpFrequency = 0);

    // Board pieces.
    static Mesh Block();            // rounded box, top at y = 0.5, rows for bending
    static Mesh Wall();             // bevelled box filling the cell
    static Mesh Key();              // a key lying on the board: bow ring, shaft, teeth
    static Mesh Lock();             // a padlock: rounded body and an arched shackle
    static Mesh Gate();             // a flat ring around the cell that pieces pass through
    static Mesh Magnet();           // a horseshoe lying on the board, open towards -z
    static Mesh MovingWall();       // a low slab with two chevrons pointing along +z
    static Mesh StickyBoss();       // a bumpy blob
    static Mesh Platform();         // a unit slab whose top is y = -0.5 (scale x and z to the board)
    static Mesh RoundedPlatform();  // the same slab with rounded edges
    static Mesh Floor();            // a unit plane just above the platform's top, for the floor texture
    static Mesh GroundPlane();      // a unit plane at y = 0
};

}  // namespace Engine
