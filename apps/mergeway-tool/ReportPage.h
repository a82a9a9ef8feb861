#pragma once
// The report's HTML page: one file with its CSS and SVG plots inline, so it opens without a network.

#include <ostream>

#include "ReportModel.h"

namespace Tool::Report {

void WritePage(const Model& model, std::ostream& out);

}  // namespace Tool::Report
