// The game's built-in models, clips and their painted textures, made by the model tool.
//
// Objects (packed into Objs.QXV): "BALL.VQ2", "TEE.VZO" (ten times its size, as pegs draw it), "UnitCup.VQ2", "PIN.VQ2"
// (the skinned flagstick, four bones), "UnitCyl.VQ2", "UnitCone.VQ2", "QMark.VQ2", "CAMERA.VQ2" (from a Wavefront OBJ),
// "MiniPin.VQ2", "panorama.vq2", "DRIVER.VQ2", "IRON.VQ2", "PUTTER.VQ2" (named point "EndPoint" at the club head).
// Their textures go to the textures folder. The golfers (VZModelGolfer.h): "Characters\<look>.VQ2" for each look, their
// textures in each set's folder of "Characters\Textures", and every clip of the golfer animation table in
// "Characters\Anims".
//
// Units: metres, y up; the golfer faces +z with the target to his left (-x). Any thread.
#pragma once

#include <string>

#include "render/VZ_ModelSource.h"

namespace VZR::VZModel {

enum class Club { Driver, Iron, Putter };

VZ_MeshSource MakeBall();
VZ_MeshSource MakeTee();
VZ_MeshSource MakeCup();
VZ_MeshSource MakeFlagstick();
VZ_MeshSource MakeMiniPin();
VZ_MeshSource MakeShotMarker();
VZ_MeshSource MakeUnitCylinder();
VZ_MeshSource MakeUnitCone();
VZ_MeshSource MakeQuestionMark();
VZ_MeshSource MakePanorama();
VZ_MeshSource MakeClub(Club club);
// Grip end to the bottom of the shaft, and the head's named point "EndPoint" in the club's frame.
float ClubLength(Club club);
VZ_Vector3 ClubEndPoint(Club club);
// The greenkeeper's hut placed on courses (about 4.7 x 4 x 4.6 m, origin at the ground in the
// middle, door facing -z), textured by "Hut.PNG".
VZ_MeshSource MakeHut();

// Writes every model, clip and texture under the folder:
//   Objs/                the members of Objs.QXV
//   Textures/Objects/    the objects' textures
//   Characters/          the looks' models, Anims/, Textures/<set>/
//   Objects/             the models placed on courses ("Hut.VQ2" and the course objects of
//                        VZModelCourseObjects.h), looked up in the working folder's Objects
//   Textures/            the 2D object pictures and the course plan
// objFolder holds the Wavefront sources ("Camera.obj"). False when a file could not be made.
bool WriteContent(const std::string& folder, const std::string& objFolder);

}  // namespace VZR::VZModel
