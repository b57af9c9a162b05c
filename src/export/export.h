// The export dispatch: one call per export target.
#pragma once

#include <cstdint>

#include "html/html_document.h"
#include "log/logger.h"
#include "settings/settings.h"
#include "model/model.h"

namespace scrivel {

struct ExportContext {
  Model& model;
  HtmlWriter& html;
  SettingsStore& settings;
  MainLog log;
};

// Type 0 runs the CHM export for target; any other type does nothing.
void Scrivel_Export(ExportContext& context, std::int32_t type, const ExportTarget& target);

}  // namespace scrivel
