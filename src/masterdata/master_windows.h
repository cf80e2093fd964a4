#pragma once

// Makes the master-data windows known to AbreForma under their class names:
// the eight master tables, the project types, the clients and the
// recurring-service templates.
void registerMasterWindows();
