// The game's components live in the folders beside this file.
namespace furrow::game {}
