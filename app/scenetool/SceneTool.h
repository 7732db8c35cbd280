#pragma once
// `furrow scene ...`: the scene-building steps we have no editor for, on scene files.
//
//   furrow scene check FILE                      read it as the game would, or say what is wrong
//   furrow scene lightmaps FILE                  record the light maps of every Tiling and fill
//                                                each LightMapScript that has FillData set
//   furrow scene rename FILE --parent ID --name NAME   name the children NAME (0), NAME (1) ...
//   furrow scene order FILE --parent ID          sort the children by name
//   furrow scene scale FILE --parent ID --value [x, y, z]     rescale the grandchildren
//   furrow scene meshes FILE --parent ID --value false [--of-children]   switch the meshes
//   furrow scene material FILE --parent ID --value NAME [--of-children]  give them a material
//   furrow scene triggers FILE --parent ID       make the grandchildren's colliders triggers
//   furrow scene set FILE --object ID --component TYPE --field NAME --value JSON
//
// Changes are written back to FILE (or to --output) only when the result reads back as a scene.
namespace furrow::scenetool {

// argv[0] is "scene". Returns the process exit code: 0 done, 1 refused, 2 bad arguments.
int runSceneTool(int argc, const char* const* argv);

}  // namespace furrow::scenetool
