#pragma once
// Save mode: on top of the menu page, with the diskette pointer, a click on
// an article or picture writes it to a file instead of opening it.

#include <cstdint>

namespace vk {
class Program;
}

namespace vk::menu {

class SaveMode {
 public:
  explicit SaveMode(Program& program) : program_(program) {}

  // Until the disk button is clicked again; returns with the arrow pointer.
  void Run();

 private:
  // The new image is drawn by nudging the pointer one pixel left.
  void SwitchPointer(bool disk);
  void Save(uint8_t row);

  Program& program_;
};

}  // namespace vk::menu
