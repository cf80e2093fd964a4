#pragma once

// Makes the master-data windows known to AbreForma under their class names:
// the eight master tables and the project types.
void registraVentanasMaestros();
