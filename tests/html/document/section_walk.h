#pragma once
// The text sections of a document, found inside the blocks that hold them.

#include <vector>

#include "html/document/block.h"
#include "html/document/cells.h"
#include "html/document/text_section.h"

// The text sections of a cell and of the blocks inside it, in document order.
inline void CollectTextSections(const TCellBasic* cell, std::vector<TSection*>& out) {
  for (TSectionBase* s : *cell) {
    if (auto* text = dynamic_cast<TSection*>(s))
      out.push_back(text);
    else if (auto* block = dynamic_cast<TBlock*>(s))
      CollectTextSections(block->ContentCell.get(), out);
  }
}

inline std::vector<TSection*> TextSections(const TCellBasic* cell) {
  std::vector<TSection*> out;
  CollectTextSections(cell, out);
  return out;
}

// The blocks of a cell and of the blocks inside it, outer ones first.
inline void CollectBlocks(const TCellBasic* cell, std::vector<TBlock*>& out) {
  for (TSectionBase* s : *cell)
    if (auto* block = dynamic_cast<TBlock*>(s)) {
      out.push_back(block);
      CollectBlocks(block->ContentCell.get(), out);
    }
}
