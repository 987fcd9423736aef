#pragma once

// Editing the pipeline through the function list `列表框`: entry i stands
// for item i. Check marks and enabled flags meet only in three places: the
// mark is set from the flag when the list is filled and on Add, and the flag
// is taken from the mark on a double click and on Modify. Ticking a mark by
// itself changes no item, and runs and saves read the flags.

#include <vector>

#include "engine/function_item.h"
#include "ui/controls.h"

namespace paiban::ui {

class FunctionList {
 public:
  FunctionList(Controls& controls, std::vector<engine::FunctionItem>& pipeline)
      : controls_(controls), pipeline_(pipeline) {}

  void Add();       // 按钮添加
  void Modify();    // 按钮修改
  void Delete();    // 按钮删除
  void ClearAll();  // right button pressed on 按钮删除
  void MoveUp();    // 按钮上移
  void MoveDown();  // 按钮下移
  void EntrySelected();
  void EntryDoubleClicked();

  // Appends an item and its entry with the mark set from its enabled flag.
  void Append(engine::FunctionItem item);
  // Empties the pipeline and the list.
  void Clear();

  const std::vector<engine::FunctionItem>& pipeline() const { return pipeline_; }

 private:
  // The current entry when it stands for an item, else none.
  std::optional<size_t> Current() const;
  void Swap(size_t upper);

  Controls& controls_;
  std::vector<engine::FunctionItem>& pipeline_;
};

}  // namespace paiban::ui
