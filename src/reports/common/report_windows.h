#pragma once

// Registers the report windows under the class names the menu opens.
void registerReportWindows();
