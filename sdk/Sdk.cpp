// The package stand-ins live in the folders beside this file.
namespace furrow::sdk {}
