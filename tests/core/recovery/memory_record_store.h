/*
 * Holds the record as an optional string that tests can plant, inspect and count accesses to.
 */
#pragma once

#include <optional>
#include <string>

#include "core/recovery/caption_record_store.h"

namespace stampix {

// A record store in memory that can be told to fail.
class MemoryRecordStore final : public CaptionRecordStore {
 public:
  ReadResult Read() override {
    if (failReads) return {ReadStatus::kFailed, {}};
    if (!bytes) return {ReadStatus::kAbsent, {}};
    return {ReadStatus::kRead, *bytes};
  }
  // Counts the attempt before it may fail; a refused write leaves the earlier bytes in place.
  bool Write(std::string_view data) override {
    ++writes;
    if (failWrites) return false;
    bytes = std::string(data);
    return true;
  }
  // Fails under failWrites too, as there is no separate flag for clearing.
  bool Clear() override {
    ++clears;
    if (failWrites) return false;
    bytes.reset();
    return true;
  }

  std::optional<std::string> bytes;
  bool failReads = false;
  bool failWrites = false;
  int writes = 0;
  int clears = 0;
};

}  // namespace stampix
