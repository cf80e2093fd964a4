#pragma once

// Makes the master-data windows known to AbreForma under their class names:
// the eight master tables, the project types and the clients.
void registraVentanasMaestros();
