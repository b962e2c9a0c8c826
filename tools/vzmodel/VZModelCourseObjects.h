// The objects a course builder places from the editor's object chooser, made by the model tool
// beside the hut: furniture of a golf course, a goose that walks a path, the grass objects a
// line scatters over its area, the 2D pictures and a painted course plan.
//
// Units: metres, y up, origin on the ground under the middle; fronts face -z (the goose walks
// towards +z, the way a moving object heads along its path). Each model has its own painted
// texture in the objects' textures folder. Plain functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "render/VZ_ModelSource.h"

namespace VZR::VZModel {

class Image;

// A course object file: where it goes under the objects folder, and how it is made.
struct CourseObject {
    std::string file;  // relative to the objects folder, "/" between folders
    VZ_MeshSource (*make)();
};

// Every placed model, in the order the frames show them: the furniture beside the hut, the
// goose, and the grass objects in "Grass/".
const std::vector<CourseObject>& CourseObjects();

// A park bench, 1.8 m long: slatted seat and back on two cast frames.
VZ_MeshSource MakeBench();
// A ball washer on its post, 1.05 m high, with its plunger and a towel.
VZ_MeshSource MakeBallWasher();
// Tee markers, 0.2 m domes on a stub, one colour each.
VZ_MeshSource MakeTeeMarkerRed();
VZ_MeshSource MakeTeeMarkerWhite();
VZ_MeshSource MakeTeeMarkerYellow();
VZ_MeshSource MakeTeeMarkerBlue();
// A hole sign on two posts, its board 0.7 m wide showing the hole's number and its plan.
VZ_MeshSource MakeSign();
// Weathered granite: a single boulder about 1.3 m across, and a group of three.
VZ_MeshSource MakeBoulder();
VZ_MeshSource MakeRocks();
// A timber footbridge, 7 m long and 1.5 m wide, arched 0.45 m over a ditch.
VZ_MeshSource MakeFootbridge();
// A Canada goose, 0.8 m tall, skinned (root, body, neck, head, wings, legs) with the clips "Walk",
// "Graze" and "Flap".
VZ_MeshSource MakeGoose();
// Grass objects: a clump of reeds with bulrush heads (1.6 m), a tuft of long grass (0.5 m),
// wild flowers (0.45 m) and a small leafy shrub (0.9 m).
VZ_MeshSource MakeReeds();
VZ_MeshSource MakeTuft();
VZ_MeshSource MakeWildFlowers();
VZ_MeshSource MakeShrub();

// Writes every course object under the folder: the models in Objects/ (the grass objects in
// Objects/Grass/), their textures in Textures/Objects/, the 2D object pictures ("Bush 2D.PNG",
// "Wild Flowers 2D.PNG", "Heather 2D.PNG", RGBA, clear round the plant) and the course plan
// ("Course Plan.PNG") in Textures/. False when a file could not be made.
bool WriteCourseObjects(const std::string& folder);

// The painters behind it, one texture each or a set of them into a folder.
bool WriteFurnitureTextures(const std::string& objectTextures);
bool WriteGrassObjectTextures(const std::string& objectTextures);
bool WritePictures2D(const std::string& textures);
void PaintGoose(Image& image);
// A hand-painted routing plan of four holes, 2 : 1, for the blueprint and the course overlay.
void PaintCoursePlan(Image& image);

}  // namespace VZR::VZModel
