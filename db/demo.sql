-- Demo data of Control de Operaciones: two companies, the first with two locations.
-- Every insert skips rows that already exist, so the file can be loaded again.

-- Currencies and rates

INSERT INTO monedas (mon_codigo, mon_descripcion) VALUES
    ('RD', 'Peso Dominicano'),
    ('US', 'Dólar Estadounidense')
ON CONFLICT DO NOTHING;

INSERT INTO monedas_conversion (mon_codigo, mon_codigo_base, fecha, mon_tasa) VALUES
    ('RD', 'RD', '2000-01-01', 1),
    ('US', 'RD', '2024-01-01', 58.50),
    ('US', 'RD', '2025-01-01', 60.75)
ON CONFLICT DO NOTHING;

-- Companies, locations and inventory types

INSERT INTO companias (cia_codigo, cia_descripcion, cia_rnc, cia_slogan, cia_itbis, cia_secuencia_clt, mon_codigo) VALUES
    ('01', 'Aluminios y Cristales Quisqueya, S.R.L.', '1-31-24567-8', 'Calidad que se ve en cada ventana', 18, 'A', 'RD'),
    ('02', 'Climatización del Cibao, S.R.L.', '1-31-98765-2', 'Su confort es nuestro compromiso', 18, 'A', 'RD')
ON CONFLICT DO NOTHING;

INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, loc_direccion, loc_telefono, loc_fax, loc_rnc, loc_responsable, responsable_puesto, loc_ind_ncf) VALUES
    ('01', '01', 'Oficina Principal Santo Domingo', 'Av. 27 de Febrero No. 415, Santo Domingo', '809-555-0101', '809-555-0102', '1-31-24567-8', 'Ing. Carlos Almonte', 'Gerente General', 'S'),
    ('01', '02', 'Sucursal Santiago', 'Calle del Sol No. 88, Santiago de los Caballeros', '809-555-0201', '809-555-0202', '1-31-24567-8', 'Lic. Laura Méndez', 'Gerente de Sucursal', 'S'),
    ('02', '01', 'Oficina Principal La Vega', 'Av. Pedro A. Rivera No. 30, La Vega', '809-555-0301', '809-555-0302', '1-31-98765-2', 'Ing. Miguel Rosario', 'Gerente General', 'N')
ON CONFLICT DO NOTHING;

INSERT INTO tipos_inventario (cia_codigo, tpi_codigo, tpi_descripcion) VALUES
    ('01', '01', 'Inventario General'),
    ('02', '01', 'Inventario General')
ON CONFLICT DO NOTHING;

-- Users and their locations

INSERT INTO usuarios (usr_codigo, usr_nombre, usr_password, usr_estado, cia_defecto, loc_defecto, tpi_defecto, usr_ind_administrador, usr_crea_cliente, usr_modifica_cliente, usr_borra_cliente) VALUES
    ('ADMIN', 'Administrador del Sistema', 'SIN-CLAVE', 'A', '', '', '', 'S', 'S', 'S', 'S'),
    ('TECNICO', 'Juan Pérez', 'SIN-CLAVE', 'A', '01', '01', '01', 'N', 'N', 'N', 'N')
ON CONFLICT DO NOTHING;

INSERT INTO usuarios_localidades (cia_codigo, usr_codigo, loc_codigo) VALUES
    ('01', 'ADMIN', '01'),
    ('01', 'ADMIN', '02'),
    ('02', 'ADMIN', '01'),
    ('01', 'TECNICO', '01')
ON CONFLICT DO NOTHING;

-- Document types, their counters per location and the users allowed to use them

INSERT INTO tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo, tdo_estado, tdo_debito_credito, tdo_secuencia_auto, tdo_modificar_fecha, tdo_autorizar, tdo_afecta_existencia, tdo_afecta_cxc, tdo_afecta_costo, tdo_msg_pie_pagina) VALUES
    ('01', 'FT', 'Factura de Crédito Fiscal', 'FT', 'A', 'D', 'S', 'N', 'S', 'S', 'S', 'S', 'Gracias por su compra.'),
    ('01', 'RC', 'Recibo de Ingreso', 'RC', 'A', 'C', 'S', 'N', 'S', 'N', 'S', 'N', ''),
    ('01', 'PF', 'Pre-Factura', 'PF', 'A', 'D', 'S', 'N', 'S', 'N', 'N', 'N', ''),
    ('01', 'COT', 'Cotización', 'CF', 'A', 'D', 'S', 'N', 'S', 'N', 'N', 'N', 'Precios sujetos a cambio sin previo aviso. Validez de la oferta: 15 días.'),
    ('01', 'SS', 'Solicitud de Servicio', 'SS', 'A', 'D', 'S', 'N', 'S', 'N', 'N', 'N', ''),
    ('01', 'SSD', 'Servicio Directo', 'SS', 'A', 'D', 'N', 'S', 'N', 'N', 'N', 'N', ''),
    ('01', 'RM', 'Requisición de Materiales', 'RM', 'A', 'D', 'S', 'N', 'S', 'N', 'N', 'N', ''),
    ('01', 'SI', 'Salida de Inventario por Proyecto', 'SI', 'A', 'C', 'S', 'N', 'S', 'S', 'N', 'S', ''),
    ('02', 'FT', 'Factura de Crédito Fiscal', 'FT', 'A', 'D', 'S', 'N', 'S', 'S', 'S', 'S', ''),
    ('02', 'PF', 'Pre-Factura', 'PF', 'A', 'D', 'S', 'N', 'S', 'N', 'N', 'N', ''),
    ('02', 'COT', 'Cotización', 'CF', 'A', 'D', 'S', 'N', 'S', 'N', 'N', 'N', ''),
    ('02', 'SS', 'Solicitud de Servicio', 'SS', 'A', 'D', 'S', 'N', 'S', 'N', 'N', 'N', ''),
    ('02', 'RM', 'Requisición de Materiales', 'RM', 'A', 'D', 'S', 'N', 'S', 'N', 'N', 'N', ''),
    ('02', 'SI', 'Salida de Inventario por Proyecto', 'SI', 'A', 'C', 'S', 'N', 'S', 'S', 'N', 'S', '')
ON CONFLICT DO NOTHING;

INSERT INTO secuencia_documentos_loc (cia_codigo, loc_codigo, tdo_codigo, tdo_secuencia) VALUES
    ('01', '01', 'FT', 1),
    ('01', '01', 'RC', 2),
    ('01', '01', 'PF', 0),
    ('01', '01', 'COT', 1),
    ('01', '01', 'SS', 47),
    ('01', '01', 'RM', 3),
    ('01', '01', 'SI', 0),
    ('01', '02', 'FT', 0),
    ('01', '02', 'RC', 0),
    ('01', '02', 'PF', 0),
    ('01', '02', 'COT', 0),
    ('01', '02', 'SS', 2),
    ('01', '02', 'RM', 0),
    ('01', '02', 'SI', 0),
    ('02', '01', 'FT', 0),
    ('02', '01', 'PF', 0),
    ('02', '01', 'COT', 0),
    ('02', '01', 'SS', 1),
    ('02', '01', 'RM', 0),
    ('02', '01', 'SI', 0)
ON CONFLICT DO NOTHING;

INSERT INTO usuarios_tipos_documentos (cia_codigo, usr_codigo, tdo_codigo) VALUES
    ('01', 'ADMIN', 'FT'),
    ('01', 'ADMIN', 'RC'),
    ('01', 'ADMIN', 'PF'),
    ('01', 'ADMIN', 'COT'),
    ('01', 'ADMIN', 'SS'),
    ('01', 'ADMIN', 'SSD'),
    ('01', 'ADMIN', 'RM'),
    ('01', 'ADMIN', 'SI'),
    ('02', 'ADMIN', 'FT'),
    ('02', 'ADMIN', 'PF'),
    ('02', 'ADMIN', 'COT'),
    ('02', 'ADMIN', 'SS'),
    ('02', 'ADMIN', 'RM'),
    ('02', 'ADMIN', 'SI'),
    ('01', 'TECNICO', 'COT'),
    ('01', 'TECNICO', 'SS'),
    ('01', 'TECNICO', 'SSD'),
    ('01', 'TECNICO', 'RM')
ON CONFLICT DO NOTHING;

INSERT INTO secuencias (cia_codigo, sec_codigo, sec_ultimo) VALUES
    ('01', 'CLT', 7),
    ('02', 'CLT', 2)
ON CONFLICT DO NOTHING;

-- Module parameters

INSERT INTO parametro_ope (cia_codigo, tdo_codigo_salida) VALUES
    ('01', 'SI'),
    ('02', 'SI')
ON CONFLICT DO NOTHING;

INSERT INTO parametros_fac (cia_codigo, tdo_prefactura, par_clt_codigo, par_ven_codigo, par_cpa_codigo, par_alm_codigo, par_transparentar_itbis, par_agrupar_ct_linea, par_descuento_cotizacion, par_itbis_cotizacion) VALUES
    ('01', 'PF', '', '01', '99', '01', 'N', 'N', 'S', 'S'),
    ('02', 'PF', '', '01', '99', '01', 'N', 'N', 'S', 'S')
ON CONFLICT DO NOTHING;

INSERT INTO parametros_inv (cia_codigo) VALUES
    ('01'),
    ('02')
ON CONFLICT DO NOTHING;

-- Permission profiles of the module

INSERT INTO grupos (cia_codigo, mod_codigo, grp_codigo, grp_descripcion, grp_estado) VALUES
    ('01', 'OPE', 'ADMIN', 'Administradores', 'A'),
    ('01', 'OPE', 'TECNICOS', 'Técnicos de Campo', 'A'),
    ('02', 'OPE', 'ADMIN', 'Administradores', 'A')
ON CONFLICT DO NOTHING;

INSERT INTO usuarios_grupo (cia_codigo, mod_codigo, grp_codigo, usr_codigo) VALUES
    ('01', 'OPE', 'ADMIN', 'ADMIN'),
    ('01', 'OPE', 'TECNICOS', 'TECNICO'),
    ('02', 'OPE', 'ADMIN', 'ADMIN')
ON CONFLICT DO NOTHING;

INSERT INTO accesos_grupo (cia_codigo, mod_codigo, grp_codigo, acg_codigo, acg_descripcion, acg_opciones) VALUES
    ('01', 'OPE', 'ADMIN', '0', 'Configuración Inicial', 'S'),
    ('01', 'OPE', 'ADMIN', '0.0', 'Hot Key', 'S'),
    ('01', 'OPE', 'ADMIN', '0.1', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '0.2', 'Perfiles de Usuarios', 'S'),
    ('01', 'OPE', 'ADMIN', '0.3', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '0.4', 'Tipos de Recursos', 'S'),
    ('01', 'OPE', 'ADMIN', '0.5', 'Recursos', 'S'),
    ('01', 'OPE', 'ADMIN', '0.6', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '0.7', 'Fases', 'S'),
    ('01', 'OPE', 'ADMIN', '0.8', 'Status Fases', 'S'),
    ('01', 'OPE', 'ADMIN', '0.9', 'Actividades', 'S'),
    ('01', 'OPE', 'ADMIN', '0.10', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '0.11', 'Otros Costos y Gastos', 'S'),
    ('01', 'OPE', 'ADMIN', '0.12', 'Tipos de Projectos', 'S'),
    ('01', 'OPE', 'ADMIN', '0.13', 'Status Projectos', 'S'),
    ('01', 'OPE', 'ADMIN', '0.14', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '0.15', 'Status Servicios', 'S'),
    ('01', 'OPE', 'ADMIN', '0.16', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '0.17', 'Clientes', 'S'),
    ('01', 'OPE', 'ADMIN', '0.18', 'Plantilla Servicios Recurrentes', 'S'),
    ('01', 'OPE', 'ADMIN', '1', 'Procesos', 'S'),
    ('01', 'OPE', 'ADMIN', '1.0', 'Cotizaciones', 'S'),
    ('01', 'OPE', 'ADMIN', '1.1', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '1.2', 'Creación de Projectos', 'S'),
    ('01', 'OPE', 'ADMIN', '1.3', 'Administración de Projectos', 'S'),
    ('01', 'OPE', 'ADMIN', '1.4', 'MultiFunción', 'S'),
    ('01', 'OPE', 'ADMIN', '1.5', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '1.6', 'Planificación de Proyectos', 'S'),
    ('01', 'OPE', 'ADMIN', '1.7', 'Autorización de Proyectos', 'S'),
    ('01', 'OPE', 'ADMIN', '1.8', 'Detención de Projectos', 'S'),
    ('01', 'OPE', 'ADMIN', '1.9', 'Cancelación de Proyectos', 'S'),
    ('01', 'OPE', 'ADMIN', '1.10', 'Anulación de Proyectos', 'S'),
    ('01', 'OPE', 'ADMIN', '1.11', 'Cierre de Proyectos', 'S'),
    ('01', 'OPE', 'ADMIN', '1.12', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '1.13', 'Requisición de Materiales', 'S'),
    ('01', 'OPE', 'ADMIN', '1.14', 'Generación Servicios Recurrentes', 'S'),
    ('01', 'OPE', 'ADMIN', '1.15', 'Solicitud de Servicio', 'S'),
    ('01', 'OPE', 'ADMIN', '1.16', 'Administracion de Servicios', 'S'),
    ('01', 'OPE', 'ADMIN', '1.17', 'Imprimir Servicios', 'S'),
    ('01', 'OPE', 'ADMIN', '1.18', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '1.19', 'Autorización de Servicios', 'S'),
    ('01', 'OPE', 'ADMIN', '1.20', 'Anulación de Servicios', 'S'),
    ('01', 'OPE', 'ADMIN', '1.21', 'Cancelación de Servicios', 'S'),
    ('01', 'OPE', 'ADMIN', '1.22', 'Cierre de Servicios', 'S'),
    ('01', 'OPE', 'ADMIN', '2', 'Consultas', 'S'),
    ('01', 'OPE', 'ADMIN', '2.0', 'Clientes', 'S'),
    ('01', 'OPE', 'ADMIN', '2.1', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '2.2', 'Monitoreo de Projectos', 'S'),
    ('01', 'OPE', 'ADMIN', '2.3', 'Monitoro de Fases', 'S'),
    ('01', 'OPE', 'ADMIN', '2.4', 'Servicios', 'S'),
    ('01', 'OPE', 'ADMIN', '2.5', 'CRM', 'S'),
    ('01', 'OPE', 'ADMIN', '2.6', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '2.7', 'Requisiciones', 'S'),
    ('01', 'OPE', 'ADMIN', '3', 'Reportes', 'S'),
    ('01', 'OPE', 'ADMIN', '3.0', 'Cotizaciones', 'S'),
    ('01', 'OPE', 'ADMIN', '3.1', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '3.2', 'Projectos', 'S'),
    ('01', 'OPE', 'ADMIN', '3.3', 'Proyectos Clientes', 'S'),
    ('01', 'OPE', 'ADMIN', '3.4', 'Proyectos-Fases', 'S'),
    ('01', 'OPE', 'ADMIN', '3.5', 'Projectos-Recursos', 'S'),
    ('01', 'OPE', 'ADMIN', '3.6', 'Artículos por Proyectos', 'S'),
    ('01', 'OPE', 'ADMIN', '3.7', 'Precios por Projectos', 'S'),
    ('01', 'OPE', 'ADMIN', '3.8', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '3.9', 'Servicios', 'S'),
    ('01', 'OPE', 'ADMIN', '3.10', 'Servicios-Recursos', 'S'),
    ('01', 'OPE', 'ADMIN', '3.11', 'Servicios-Fases', 'S'),
    ('01', 'OPE', 'ADMIN', '3.12', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '3.13', 'Materiales Almacen', 'S'),
    ('01', 'OPE', 'ADMIN', '3.14', 'Entradas y Salidas de Materiales', 'S'),
    ('01', 'OPE', 'ADMIN', '3.15', '-', 'S'),
    ('01', 'OPE', 'ADMIN', '3.16', 'Clientes', 'S'),
    ('01', 'OPE', 'ADMIN', '3.17', 'Recursos', 'S'),
    ('01', 'OPE', 'ADMIN', '3.18', 'Fases', 'S'),
    ('01', 'OPE', 'ADMIN', '3.19', 'Actividades', 'S'),
    ('01', 'OPE', 'ADMIN', '3.20', 'Otros Costos y Gastos', 'S'),
    ('01', 'OPE', 'ADMIN', '4', 'Guía de Usuarios', 'S'),
    ('01', 'OPE', 'ADMIN', '5', 'Salir', 'S')
ON CONFLICT DO NOTHING;

INSERT INTO accesos_grupo (cia_codigo, mod_codigo, grp_codigo, acg_codigo, acg_descripcion, acg_opciones) VALUES
    ('01', 'OPE', 'TECNICOS', '0', 'Configuración Inicial', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.0', 'Hot Key', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.1', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.2', 'Perfiles de Usuarios', 'N'),
    ('01', 'OPE', 'TECNICOS', '0.3', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.4', 'Tipos de Recursos', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.5', 'Recursos', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.6', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.7', 'Fases', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.8', 'Status Fases', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.9', 'Actividades', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.10', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.11', 'Otros Costos y Gastos', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.12', 'Tipos de Projectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.13', 'Status Projectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.14', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.15', 'Status Servicios', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.16', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.17', 'Clientes', 'S'),
    ('01', 'OPE', 'TECNICOS', '0.18', 'Plantilla Servicios Recurrentes', 'S'),
    ('01', 'OPE', 'TECNICOS', '1', 'Procesos', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.0', 'Cotizaciones', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.1', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.2', 'Creación de Projectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.3', 'Administración de Projectos', 'N'),
    ('01', 'OPE', 'TECNICOS', '1.4', 'MultiFunción', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.5', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.6', 'Planificación de Proyectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.7', 'Autorización de Proyectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.8', 'Detención de Projectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.9', 'Cancelación de Proyectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.10', 'Anulación de Proyectos', 'N'),
    ('01', 'OPE', 'TECNICOS', '1.11', 'Cierre de Proyectos', 'N'),
    ('01', 'OPE', 'TECNICOS', '1.12', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.13', 'Requisición de Materiales', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.14', 'Generación Servicios Recurrentes', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.15', 'Solicitud de Servicio', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.16', 'Administracion de Servicios', 'N'),
    ('01', 'OPE', 'TECNICOS', '1.17', 'Imprimir Servicios', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.18', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.19', 'Autorización de Servicios', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.20', 'Anulación de Servicios', 'N'),
    ('01', 'OPE', 'TECNICOS', '1.21', 'Cancelación de Servicios', 'S'),
    ('01', 'OPE', 'TECNICOS', '1.22', 'Cierre de Servicios', 'S'),
    ('01', 'OPE', 'TECNICOS', '2', 'Consultas', 'S'),
    ('01', 'OPE', 'TECNICOS', '2.0', 'Clientes', 'S'),
    ('01', 'OPE', 'TECNICOS', '2.1', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '2.2', 'Monitoreo de Projectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '2.3', 'Monitoro de Fases', 'S'),
    ('01', 'OPE', 'TECNICOS', '2.4', 'Servicios', 'S'),
    ('01', 'OPE', 'TECNICOS', '2.5', 'CRM', 'S'),
    ('01', 'OPE', 'TECNICOS', '2.6', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '2.7', 'Requisiciones', 'S'),
    ('01', 'OPE', 'TECNICOS', '3', 'Reportes', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.0', 'Cotizaciones', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.1', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.2', 'Projectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.3', 'Proyectos Clientes', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.4', 'Proyectos-Fases', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.5', 'Projectos-Recursos', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.6', 'Artículos por Proyectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.7', 'Precios por Projectos', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.8', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.9', 'Servicios', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.10', 'Servicios-Recursos', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.11', 'Servicios-Fases', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.12', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.13', 'Materiales Almacen', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.14', 'Entradas y Salidas de Materiales', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.15', '-', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.16', 'Clientes', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.17', 'Recursos', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.18', 'Fases', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.19', 'Actividades', 'S'),
    ('01', 'OPE', 'TECNICOS', '3.20', 'Otros Costos y Gastos', 'S'),
    ('01', 'OPE', 'TECNICOS', '4', 'Guía de Usuarios', 'S'),
    ('01', 'OPE', 'TECNICOS', '5', 'Salir', 'S')
ON CONFLICT DO NOTHING;

INSERT INTO accesos_grupo (cia_codigo, mod_codigo, grp_codigo, acg_codigo, acg_descripcion, acg_opciones) VALUES
    ('02', 'OPE', 'ADMIN', '0', 'Configuración Inicial', 'S'),
    ('02', 'OPE', 'ADMIN', '0.0', 'Hot Key', 'S'),
    ('02', 'OPE', 'ADMIN', '0.1', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '0.2', 'Perfiles de Usuarios', 'S'),
    ('02', 'OPE', 'ADMIN', '0.3', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '0.4', 'Tipos de Recursos', 'S'),
    ('02', 'OPE', 'ADMIN', '0.5', 'Recursos', 'S'),
    ('02', 'OPE', 'ADMIN', '0.6', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '0.7', 'Fases', 'S'),
    ('02', 'OPE', 'ADMIN', '0.8', 'Status Fases', 'S'),
    ('02', 'OPE', 'ADMIN', '0.9', 'Actividades', 'S'),
    ('02', 'OPE', 'ADMIN', '0.10', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '0.11', 'Otros Costos y Gastos', 'S'),
    ('02', 'OPE', 'ADMIN', '0.12', 'Tipos de Projectos', 'S'),
    ('02', 'OPE', 'ADMIN', '0.13', 'Status Projectos', 'S'),
    ('02', 'OPE', 'ADMIN', '0.14', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '0.15', 'Status Servicios', 'S'),
    ('02', 'OPE', 'ADMIN', '0.16', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '0.17', 'Clientes', 'S'),
    ('02', 'OPE', 'ADMIN', '0.18', 'Plantilla Servicios Recurrentes', 'S'),
    ('02', 'OPE', 'ADMIN', '1', 'Procesos', 'S'),
    ('02', 'OPE', 'ADMIN', '1.0', 'Cotizaciones', 'S'),
    ('02', 'OPE', 'ADMIN', '1.1', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '1.2', 'Creación de Projectos', 'S'),
    ('02', 'OPE', 'ADMIN', '1.3', 'Administración de Projectos', 'S'),
    ('02', 'OPE', 'ADMIN', '1.4', 'MultiFunción', 'S'),
    ('02', 'OPE', 'ADMIN', '1.5', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '1.6', 'Planificación de Proyectos', 'S'),
    ('02', 'OPE', 'ADMIN', '1.7', 'Autorización de Proyectos', 'S'),
    ('02', 'OPE', 'ADMIN', '1.8', 'Detención de Projectos', 'S'),
    ('02', 'OPE', 'ADMIN', '1.9', 'Cancelación de Proyectos', 'S'),
    ('02', 'OPE', 'ADMIN', '1.10', 'Anulación de Proyectos', 'S'),
    ('02', 'OPE', 'ADMIN', '1.11', 'Cierre de Proyectos', 'S'),
    ('02', 'OPE', 'ADMIN', '1.12', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '1.13', 'Requisición de Materiales', 'S'),
    ('02', 'OPE', 'ADMIN', '1.14', 'Generación Servicios Recurrentes', 'S'),
    ('02', 'OPE', 'ADMIN', '1.15', 'Solicitud de Servicio', 'S'),
    ('02', 'OPE', 'ADMIN', '1.16', 'Administracion de Servicios', 'S'),
    ('02', 'OPE', 'ADMIN', '1.17', 'Imprimir Servicios', 'S'),
    ('02', 'OPE', 'ADMIN', '1.18', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '1.19', 'Autorización de Servicios', 'S'),
    ('02', 'OPE', 'ADMIN', '1.20', 'Anulación de Servicios', 'S'),
    ('02', 'OPE', 'ADMIN', '1.21', 'Cancelación de Servicios', 'S'),
    ('02', 'OPE', 'ADMIN', '1.22', 'Cierre de Servicios', 'S'),
    ('02', 'OPE', 'ADMIN', '2', 'Consultas', 'S'),
    ('02', 'OPE', 'ADMIN', '2.0', 'Clientes', 'S'),
    ('02', 'OPE', 'ADMIN', '2.1', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '2.2', 'Monitoreo de Projectos', 'S'),
    ('02', 'OPE', 'ADMIN', '2.3', 'Monitoro de Fases', 'S'),
    ('02', 'OPE', 'ADMIN', '2.4', 'Servicios', 'S'),
    ('02', 'OPE', 'ADMIN', '2.5', 'CRM', 'S'),
    ('02', 'OPE', 'ADMIN', '2.6', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '2.7', 'Requisiciones', 'S'),
    ('02', 'OPE', 'ADMIN', '3', 'Reportes', 'S'),
    ('02', 'OPE', 'ADMIN', '3.0', 'Cotizaciones', 'S'),
    ('02', 'OPE', 'ADMIN', '3.1', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '3.2', 'Projectos', 'S'),
    ('02', 'OPE', 'ADMIN', '3.3', 'Proyectos Clientes', 'S'),
    ('02', 'OPE', 'ADMIN', '3.4', 'Proyectos-Fases', 'S'),
    ('02', 'OPE', 'ADMIN', '3.5', 'Projectos-Recursos', 'S'),
    ('02', 'OPE', 'ADMIN', '3.6', 'Artículos por Proyectos', 'S'),
    ('02', 'OPE', 'ADMIN', '3.7', 'Precios por Projectos', 'S'),
    ('02', 'OPE', 'ADMIN', '3.8', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '3.9', 'Servicios', 'S'),
    ('02', 'OPE', 'ADMIN', '3.10', 'Servicios-Recursos', 'S'),
    ('02', 'OPE', 'ADMIN', '3.11', 'Servicios-Fases', 'S'),
    ('02', 'OPE', 'ADMIN', '3.12', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '3.13', 'Materiales Almacen', 'S'),
    ('02', 'OPE', 'ADMIN', '3.14', 'Entradas y Salidas de Materiales', 'S'),
    ('02', 'OPE', 'ADMIN', '3.15', '-', 'S'),
    ('02', 'OPE', 'ADMIN', '3.16', 'Clientes', 'S'),
    ('02', 'OPE', 'ADMIN', '3.17', 'Recursos', 'S'),
    ('02', 'OPE', 'ADMIN', '3.18', 'Fases', 'S'),
    ('02', 'OPE', 'ADMIN', '3.19', 'Actividades', 'S'),
    ('02', 'OPE', 'ADMIN', '3.20', 'Otros Costos y Gastos', 'S'),
    ('02', 'OPE', 'ADMIN', '4', 'Guía de Usuarios', 'S'),
    ('02', 'OPE', 'ADMIN', '5', 'Salir', 'S')
ON CONFLICT DO NOTHING;

-- Warehouses, product lines, units and articles

INSERT INTO almacenes (cia_codigo, alm_codigo, alm_descripcion) VALUES
    ('01', '01', 'Almacén Principal Santo Domingo'),
    ('01', '02', 'Almacén Santiago'),
    ('02', '01', 'Almacén Principal La Vega'),
    ('02', '02', 'Almacén de Repuestos')
ON CONFLICT DO NOTHING;

INSERT INTO lineas (cia_codigo, lin_codigo, lin_descripcion) VALUES
    ('01', '01', 'Perfiles y Accesorios de Aluminio'),
    ('01', '02', 'Cristales'),
    ('01', '03', 'Servicios'),
    ('02', '01', 'Equipos de Climatización'),
    ('02', '02', 'Servicios')
ON CONFLICT DO NOTHING;

INSERT INTO sublineas (cia_codigo, lin_codigo, sbl_codigo, sbl_descripcion, sbl_ind_material_servicio) VALUES
    ('01', '01', '01', 'Perfiles de Aluminio', 'M'),
    ('01', '01', '02', 'Accesorios para Ventanas', 'M'),
    ('01', '02', '01', 'Cristal Claro y Bronce', 'M'),
    ('01', '03', '01', 'Instalaciones', 'S'),
    ('01', '03', '02', 'Mano de Obra', 'S'),
    ('02', '01', '01', 'Aires Acondicionados', 'M'),
    ('02', '01', '02', 'Tuberías y Accesorios', 'M'),
    ('02', '02', '01', 'Instalaciones y Mantenimientos', 'S')
ON CONFLICT DO NOTHING;

INSERT INTO marcas (cia_codigo, mar_codigo, mar_descripcion) VALUES
    ('01', '01', 'Alumex'),
    ('01', '02', 'Vitro'),
    ('02', '01', 'Frío Total')
ON CONFLICT DO NOTHING;

INSERT INTO unidades_medidas (unm_codigo, unm_descripcion) VALUES
    ('UND', 'Unidad'),
    ('PIE', 'Pie Cuadrado'),
    ('M2', 'Metro Cuadrado'),
    ('HRS', 'Hora'),
    ('CAJ', 'Caja de 12 Unidades'),
    ('GAL', 'Galón')
ON CONFLICT DO NOTHING;

INSERT INTO unidades_medidas_conversion (unm_codigo, unm_codigo_base, unm_cantidad) VALUES
    ('CAJ', 'UND', 12),
    ('M2', 'PIE', 10.7639)
ON CONFLICT DO NOTHING;

INSERT INTO articulos (cia_codigo, tpi_codigo, art_codigo, art_descripcion, art_referencia, art_estado, unm_codigo, lin_codigo, sbl_codigo, mar_codigo, art_precio, art_otro_precio, art_costo_estandar, art_porciento_estandar, art_factor_dimension, art_largo, art_ancho, art_alto, art_ind_ensamblado, art_ind_precio_unm, art_ind_impuesto, art_ind_generico) VALUES
    ('01', '01', 'AL-001', 'Perfil de aluminio blanco 1x2 (20 pies)', 'P20-BL', 'A', 'UND', '01', '01', '01', 1850, 1700, 1200, 0, 0, 240, 2, 1, 'N', 'N', 'S', 'N'),
    ('01', '01', 'AL-002', 'Perfil de aluminio bronce 1x3 (20 pies)', 'P20-BR', 'A', 'UND', '01', '01', '01', 2350, 2150, 1550, 0, 0, 240, 3, 1, 'N', 'N', 'S', 'N'),
    ('01', '01', 'AC-001', 'Rodamiento para ventana corrediza', 'ROD-VC', 'A', 'UND', '01', '02', '01', 85, 75, 40, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('01', '01', 'AC-002', 'Cerradura para ventana corrediza', 'CER-VC', 'A', 'UND', '01', '02', '01', 150, 135, 90, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('01', '01', 'AC-003', 'Goma de sellado (rollo de 100 pies)', 'GOM-100', 'A', 'UND', '01', '02', '01', 650, 600, 420, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('01', '01', 'AC-099', 'Bisagra de aluminio (descontinuada)', 'BIS-AL', 'I', 'UND', '01', '02', '01', 60, 55, 35, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('01', '01', 'CR-001', 'Cristal claro de 5 mm (por pie cuadrado)', 'CRC-5', 'A', 'PIE', '02', '01', '02', 145, 135, 80, 0, 0, 0, 0, 0, 'N', 'S', 'S', 'N'),
    ('01', '01', 'CR-002', 'Lámina de cristal bronce 96x48 pulgadas', 'CRB-9648', 'A', 'UND', '02', '01', '02', 5200, 4900, 3800, 0, 1, 96, 48, 1, 'N', 'N', 'S', 'N'),
    ('01', '01', 'VT-001', 'Ventana corrediza de 2 hojas (juego)', 'VC-2H', 'A', 'UND', '01', '02', '01', 9500, 9000, 0, 0, 0, 0, 0, 0, 'S', 'N', 'S', 'N'),
    ('01', '01', 'SV-001', 'Instalación de ventana', 'INS-VEN', 'A', 'UND', '03', '01', '', 1500, 1500, 0, 40, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('01', '01', 'SV-002', 'Mano de obra por hora', 'MO-HR', 'A', 'HRS', '03', '02', '', 450, 450, 300, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('01', '01', 'SV-003', 'Visita técnica de medición', 'VIS-MED', 'A', 'UND', '03', '01', '', 1000, 1000, 500, 0, 0, 0, 0, 0, 'N', 'N', 'N', 'N'),
    ('02', '01', 'AA-12', 'Aire acondicionado split 12,000 BTU', 'SPL-12K', 'A', 'UND', '01', '01', '01', 28500, 27000, 21000, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('02', '01', 'AA-18', 'Aire acondicionado split 18,000 BTU', 'SPL-18K', 'A', 'UND', '01', '01', '01', 36900, 35000, 27500, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('02', '01', 'TB-01', 'Tubería de cobre de 1/4 pulgada (pie)', 'CU-14', 'A', 'UND', '01', '02', '', 95, 90, 60, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('02', '01', 'GS-01', 'Gas refrigerante R410A (libra)', 'R410A', 'A', 'UND', '01', '02', '', 450, 420, 300, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('02', '01', 'SV-INS', 'Instalación de equipo split', 'INS-SPL', 'A', 'UND', '02', '01', '', 4500, 4500, 0, 35, 0, 0, 0, 0, 'N', 'N', 'S', 'N'),
    ('02', '01', 'SV-MAN', 'Mantenimiento preventivo de equipo', 'MAN-SPL', 'A', 'UND', '02', '01', '', 2500, 2500, 1200, 0, 0, 0, 0, 0, 'N', 'N', 'S', 'N')
ON CONFLICT DO NOTHING;

INSERT INTO unidades_medidas_articulos (cia_codigo, tpi_codigo, art_codigo, unm_codigo, unm_desde, unm_hasta, art_precio, monto_descuento) VALUES
    ('01', '01', 'CR-001', 'PIE', 0, 50, 145, 5),
    ('01', '01', 'CR-001', 'PIE', 50.0001, 999999, 130, 5)
ON CONFLICT DO NOTHING;

INSERT INTO articulos_ensamblados (cia_codigo, art_codigo, art_codigo_componente, art_cantidad) VALUES
    ('01', 'VT-001', 'AL-001', 2),
    ('01', 'VT-001', 'AC-001', 4),
    ('01', 'VT-001', 'AC-002', 1)
ON CONFLICT DO NOTHING;

INSERT INTO articulos_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo, ara_existencia, ara_existencia_minima, ara_existencia_maxima, ara_entradas_transito, ara_salidas_transito, ara_costo_estandar, ara_costo_promedio, ara_ultimo_costo, ara_backorder) VALUES
    ('01', '01', '01', 'AL-001', 50, 10, 200, 0, 0, 1200, 1185, 1210, 0),
    ('01', '01', '01', 'AL-002', 30, 5, 100, 0, 0, 1550, 1540, 1560, 0),
    ('01', '01', '01', 'AC-001', 200, 50, 500, 0, 0, 40, 39, 41, 0),
    ('01', '01', '01', 'AC-002', 60, 20, 200, 0, 0, 90, 88, 92, 0),
    ('01', '01', '01', 'AC-003', 15, 5, 50, 0, 0, 420, 415, 425, 0),
    ('01', '01', '01', 'CR-001', 1200, 200, 3000, 0, 0, 80, 79, 82, 0),
    ('01', '01', '01', 'CR-002', 25, 5, 60, 0, 0, 3800, 3750, 3850, 0),
    ('01', '01', '01', 'AC-099', 0, 0, 0, 0, 0, 35, 35, 35, 0),
    ('01', '02', '01', 'AL-001', 20, 5, 80, 0, 0, 1200, 1190, 1205, 0),
    ('01', '02', '01', 'AL-002', 10, 5, 40, 0, 0, 1550, 1545, 1550, 0),
    ('01', '02', '01', 'AC-001', 80, 20, 200, 0, 0, 40, 40, 40, 0),
    ('01', '02', '01', 'AC-002', 25, 10, 80, 0, 0, 90, 90, 90, 0),
    ('01', '02', '01', 'CR-001', 400, 100, 1500, 0, 0, 80, 80, 81, 0),
    ('01', '02', '01', 'CR-002', 10, 2, 30, 0, 0, 3800, 3800, 3800, 0),
    ('02', '01', '01', 'AA-12', 12, 3, 40, 0, 0, 21000, 20800, 21200, 0),
    ('02', '01', '01', 'AA-18', 6, 2, 20, 0, 0, 27500, 27300, 27600, 0),
    ('02', '01', '01', 'TB-01', 500, 100, 2000, 0, 0, 60, 59, 61, 0),
    ('02', '01', '01', 'GS-01', 80, 20, 200, 0, 0, 300, 298, 305, 0),
    ('02', '02', '01', 'TB-01', 150, 50, 500, 0, 0, 60, 60, 60, 0),
    ('02', '02', '01', 'GS-01', 40, 10, 100, 0, 0, 300, 300, 300, 0)
ON CONFLICT DO NOTHING;

INSERT INTO seriales_almacen (cia_codigo, alm_codigo, tpi_codigo, art_codigo, sar_codigo, ara_existencia) VALUES
    ('02', '01', '01', 'AA-12', 'FT12-2024-0001', 1),
    ('02', '01', '01', 'AA-12', 'FT12-2024-0002', 1),
    ('02', '01', '01', 'AA-18', 'FT18-2024-0001', 1)
ON CONFLICT DO NOTHING;

-- Client classifications, provinces and sectors

INSERT INTO provincias_pueblos (cia_codigo, loc_codigo, pro_codigo, pro_descripcion) VALUES
    ('01', '01', '01', 'Distrito Nacional'),
    ('01', '01', '02', 'Santo Domingo Este'),
    ('01', '02', '03', 'Santiago'),
    ('01', '02', '04', 'Puerto Plata'),
    ('02', '01', '01', 'La Vega')
ON CONFLICT DO NOTHING;

INSERT INTO sectores (cia_codigo, loc_codigo, pro_codigo, sec_codigo, sec_descripcion) VALUES
    ('01', '01', '01', '01', 'Los Prados'),
    ('01', '01', '01', '02', 'Naco'),
    ('01', '01', '01', '03', 'Piantini'),
    ('01', '01', '02', '04', 'Los Mina'),
    ('01', '02', '03', '05', 'Los Jardines Metropolitanos'),
    ('01', '02', '03', '06', 'Cienfuegos'),
    ('01', '02', '04', '07', 'Centro Histórico'),
    ('02', '01', '01', '01', 'Centro de la Ciudad'),
    ('02', '01', '01', '02', 'Villa Rosa')
ON CONFLICT DO NOTHING;

INSERT INTO tipos_clientes (cia_codigo, tcl_codigo, tcl_descripcion) VALUES
    ('01', '01', 'Persona Física'),
    ('01', '02', 'Empresa'),
    ('02', '01', 'Persona Física'),
    ('02', '02', 'Empresa')
ON CONFLICT DO NOTHING;

INSERT INTO status_clientes (cia_codigo, stc_codigo, stc_descripcion, stc_servicio_suspendido) VALUES
    ('01', '01', 'Al Día', 'N'),
    ('01', '02', 'Suspendido', 'S'),
    ('02', '01', 'Al Día', 'N'),
    ('02', '02', 'Suspendido', 'S')
ON CONFLICT DO NOTHING;

INSERT INTO clientes_grupos (cia_codigo, cgr_codigo, cgr_descripcion) VALUES
    ('01', '01', 'Residencial'),
    ('01', '02', 'Comercial'),
    ('01', '03', 'Institucional'),
    ('02', '01', 'Residencial'),
    ('02', '02', 'Comercial')
ON CONFLICT DO NOTHING;

INSERT INTO vendedores (cia_codigo, ven_codigo, ven_nombre) VALUES
    ('01', '01', 'Carlos Almonte'),
    ('01', '02', 'Laura Méndez'),
    ('01', '03', 'Francisco Reyes'),
    ('02', '01', 'Miguel Rosario')
ON CONFLICT DO NOTHING;

INSERT INTO cobradores (cia_codigo, cob_codigo, cob_nombre) VALUES
    ('01', '01', 'Cobros Oficina Principal'),
    ('01', '02', 'Cobros Sucursal Santiago'),
    ('02', '01', 'Cobros Oficina La Vega')
ON CONFLICT DO NOTHING;

INSERT INTO condiciones_pago (cia_codigo, cpa_codigo, cpa_descripcion) VALUES
    ('01', '99', 'Contado'),
    ('01', '30', 'Crédito a 30 días'),
    ('02', '99', 'Contado'),
    ('02', '30', 'Crédito a 30 días')
ON CONFLICT DO NOTHING;

INSERT INTO comprobantes_fiscales (cia_codigo, ncf_codigo, ncf_descripcion) VALUES
    ('01', '01', 'Crédito Fiscal'),
    ('01', '02', 'Consumidor Final'),
    ('02', '01', 'Crédito Fiscal'),
    ('02', '02', 'Consumidor Final')
ON CONFLICT DO NOTHING;

INSERT INTO parametro_cia (cia_codigo, loc_codigo, pro_codigo, sec_codigo, cgr_codigo, ven_codigo, cob_codigo, stc_codigo, tcl_codigo, cpa_codigo) VALUES
    ('01', '01', '01', '01', '01', '01', '01', '01', '01', '99'),
    ('02', '01', '01', '01', '01', '01', '01', '01', '01', '99')
ON CONFLICT DO NOTHING;

INSERT INTO clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_razon_social, clt_direccion, clt_descripcion, clt_cedula, clt_telefono, clt_celular, clt_rnc, clt_email, clt_contacto, clt_propietario, loc_codigo, pro_codigo, sec_codigo, tcl_codigo, ven_codigo, cob_codigo, cgr_codigo, clt_agrupado_por, cpa_codigo, stc_codigo, clt_limite_credito, clt_balance, clt_estado_civil, clt_sexo, clt_paga_itbis, clt_fecha_ingreso, clt_descuento, clt_dias_descuento, ncf_codigo, clt_estado) VALUES
    ('01', '1', 'María', 'Rodríguez Peña', '', 'Calle Las Flores No. 12', 'Casa de dos niveles, portón verde', '001-1234567-1', '809-555-1001', '829-555-1001', '', 'maria.rodriguez@example.com', 'María Rodríguez', '', '01', '01', '01', '01', '01', '01', '01', '1', '99', '01', 50000, 4030, 'Casada', 'Femenino', 'S', '2024-02-10', 0, 0, '02', 'A'),
    ('01', '2', 'Constructora Del Este', '', 'Constructora Del Este, S.A.', 'Av. San Vicente de Paul No. 200', 'Oficinas administrativas, segundo piso', '', '809-555-1002', '', '1-30-55555-1', 'compras@constructoradeleste.example.com', 'Ing. Roberto Guzmán', 'Roberto Guzmán', '01', '02', '04', '02', '01', '01', '02', '2', '30', '01', 500000, 0, '', '', 'S', '2024-03-05', 5, 10, '01', 'A'),
    ('01', '3', 'José Miguel', 'Fernández Soto', '', 'Calle Gustavo Mejía Ricart No. 45', 'Apartamento 3-B', '001-7654321-3', '809-555-1003', '849-555-1003', '', 'jm.fernandez@example.com', 'José Miguel Fernández', '', '01', '01', '02', '01', '02', '01', '01', '3', '99', '01', 30000, 0, 'Soltero', 'Masculino', 'S', '2024-05-20', 0, 0, '02', 'A'),
    ('01', '4', 'Hotel Playa Dorada', '', 'Inversiones Turísticas Playa Dorada, S.R.L.', 'Av. Abraham Lincoln No. 1001', 'Torre empresarial, piso 8', '', '809-555-1004', '', '1-01-33333-4', 'mantenimiento@playadorada.example.com', 'Sra. Carmen Tavárez', 'Grupo Playa Dorada', '01', '01', '03', '02', '02', '01', '02', '4', '30', '01', 750000, 0, '', '', 'S', '2024-06-11', 3, 15, '01', 'A'),
    ('01', '5', 'Ana Luisa', 'Guzmán Taveras', '', 'Calle 6 No. 14, Los Jardines', 'Casa esquina', '031-1112223-5', '809-555-1005', '829-555-1005', '', 'ana.guzman@example.com', 'Ana Luisa Guzmán', '', '02', '03', '05', '01', '03', '02', '01', '5', '99', '01', 25000, 0, 'Divorciado(a)', 'Femenino', 'S', '2024-08-01', 0, 0, '02', 'A'),
    ('01', '6', 'Colegio San Rafael', '', 'Colegio San Rafael, Inc.', 'Calle del Sol No. 150', 'Edificio principal', '', '809-555-1006', '', '4-01-22222-6', 'administracion@colegiosanrafael.example.com', 'Hna. Altagracia Núñez', 'Congregación San Rafael', '02', '03', '06', '02', '03', '02', '03', '6', '30', '01', 200000, 0, '', '', 'N', '2024-09-15', 0, 0, '01', 'A'),
    ('01', '7', 'Rafael', 'Castillo Ureña', '', 'Calle Duarte No. 9', '', '001-9998887-7', '809-555-1007', '', '', '', 'Rafael Castillo', '', '01', '02', '04', '01', '01', '01', '01', '7', '99', '02', 10000, 0, 'Viudo(a)', 'Masculino', 'S', '2023-11-30', 0, 0, '02', 'I'),
    ('02', '1', 'Pedro', 'Almánzar Ventura', '', 'Calle Padre Adolfo No. 22', 'Casa blanca con verjas negras', '047-0001112-1', '809-555-2001', '', '', 'pedro.almanzar@example.com', 'Pedro Almánzar', '', '01', '01', '01', '01', '01', '01', '01', '1', '99', '01', 40000, 0, 'Casado', 'Masculino', 'S', '2024-04-04', 0, 0, '02', 'A'),
    ('02', '2', 'Farmacia La Vega', '', 'Farmacia La Vega, S.R.L.', 'Av. Antonio Guzmán No. 5', 'Local comercial', '', '809-555-2002', '', '1-30-77777-2', 'compras@farmacialavega.example.com', 'Lic. Rosa Jiménez', 'Rosa Jiménez', '01', '01', '02', '02', '01', '01', '02', '2', '30', '01', 150000, 0, '', '', 'S', '2024-07-07', 0, 0, '01', 'A')
ON CONFLICT DO NOTHING;

-- Resources (technicians) and their types

INSERT INTO tipo_recurso (codigo_compania, codigo_tipo_recurso, descripcion, estado) VALUES
    ('01', 1, 'Técnico Instalador', 'A'),
    ('01', 2, 'Supervisor', 'A'),
    ('01', 3, 'Ayudante', 'A'),
    ('02', 1, 'Técnico de Refrigeración', 'A'),
    ('02', 2, 'Supervisor', 'A')
ON CONFLICT DO NOTHING;

INSERT INTO recurso (codigo_compania, codigo_recurso, codigo_tipo_recurso, descripcion, referencia, comentario, disponible, estado, codigo_usuario, costo_labor_directa) VALUES
    ('01', 1, 1, 'Juan Pérez', 'TEC-01', 'Instalador de ventanas y puertas', 'S', 'A', 'TECNICO', 450.00),
    ('01', 2, 1, 'Pedro Martínez', 'TEC-02', 'Instalador y cortador de perfiles', 'S', 'A', NULL, 400.00),
    ('01', 3, 2, 'Ramón Santana', 'SUP-01', 'Supervisor de obras', 'S', 'A', NULL, 650.00),
    ('01', 4, 3, 'Luis Féliz', 'AYU-01', 'Ayudante de instalación, de licencia', 'N', 'A', NULL, 300.00),
    ('02', 1, 1, 'Miguel Rosario', 'TEC-01', 'Técnico de refrigeración', 'S', 'A', NULL, 500.00),
    ('02', 2, 2, 'Héctor Batista', 'SUP-01', 'Supervisor de instalaciones', 'S', 'A', NULL, 700.00)
ON CONFLICT DO NOTHING;

-- Phases, activities and other costs

INSERT INTO fase (codigo_compania, codigo_fase, descripcion, referencia, estado, comentario, facturable, codigo_recurso, codigo_almacen, enviar_email, ind_requiere_material) VALUES
    ('01', 1, 'Medición y Levantamiento', 'MED', 'A', 'Toma de medidas en la obra', 'N', 3, '01', 'N', 'N'),
    ('01', 2, 'Fabricación', 'FAB', 'A', 'Corte y ensamble en el taller', 'N', 2, '01', 'N', 'S'),
    ('01', 3, 'Instalación', 'INS', 'A', 'Instalación en la obra', 'S', 1, '01', 'N', 'N'),
    ('01', 8, 'Entrega', 'ENT', 'A', 'Entrega de la obra al cliente', 'N', 3, '01', 'S', 'N'),
    ('02', 1, 'Diagnóstico', 'DIA', 'A', 'Visita de evaluación', 'N', 2, '01', 'N', 'N'),
    ('02', 2, 'Instalación de Equipos', 'INS', 'A', 'Montaje de equipos y tuberías', 'S', 1, '01', 'N', 'S'),
    ('02', 8, 'Entrega', 'ENT', 'A', 'Prueba y entrega al cliente', 'N', 2, '01', 'S', 'N')
ON CONFLICT DO NOTHING;

INSERT INTO actividad (codigo_compania, codigo_actividad, descripcion, comentario, estado) VALUES
    ('01', 1, 'Tomar medidas en la obra', 'Medir vanos de puertas y ventanas', 'A'),
    ('01', 2, 'Cortar perfiles', 'Corte de perfiles según medidas', 'A'),
    ('01', 3, 'Ensamblar ventanas', 'Ensamble de marcos, hojas y accesorios', 'A'),
    ('01', 4, 'Instalar ventanas', 'Fijación y nivelación en el vano', 'A'),
    ('01', 5, 'Sellar y limpiar', 'Sellado perimetral y limpieza final', 'A'),
    ('02', 1, 'Revisión de equipo', 'Revisión eléctrica y de presión', 'A'),
    ('02', 2, 'Montaje de unidad', 'Montaje de unidades interior y exterior', 'A')
ON CONFLICT DO NOTHING;

INSERT INTO otro_costo_gasto (codigo_compania, codigo_otro_costo_gasto, descripcion, comentario, estado) VALUES
    ('01', 1, 'Transporte', 'Transporte de materiales a la obra', 'A'),
    ('01', 2, 'Combustible', 'Combustible de vehículos', 'A'),
    ('01', 3, 'Viáticos del personal', 'Alimentación del personal en obra', 'A'),
    ('02', 1, 'Transporte', 'Transporte de equipos', 'A')
ON CONFLICT DO NOTHING;

-- Statuses of phases, projects and service requests

INSERT INTO status_fase (codigo_compania, codigo_status_fase, descripcion, enviar_email, comentario, estado) VALUES
    ('01', 1, 'Planificada', 'N', '', 'A'),
    ('01', 2, 'Iniciada', 'S', 'Se notifica al cliente', 'A'),
    ('01', 3, 'Detenida', 'N', '', 'A'),
    ('01', 4, 'Terminada', 'N', '', 'A'),
    ('01', 5, 'Anulada', 'N', '', 'A'),
    ('02', 1, 'Planificada', 'N', '', 'A'),
    ('02', 2, 'Iniciada', 'S', 'Se notifica al cliente', 'A'),
    ('02', 3, 'Detenida', 'N', '', 'A'),
    ('02', 4, 'Terminada', 'N', '', 'A'),
    ('02', 5, 'Anulada', 'N', '', 'A')
ON CONFLICT DO NOTHING;

INSERT INTO status_projecto (codigo_compania, codigo_status_projecto, descripcion, comentario, descripcion_proceso, estado) VALUES
    ('01', 0, 'Nuevo', '', '', 'A'),
    ('01', 1, 'Planificado', '', 'Planificación de Proyectos', 'A'),
    ('01', 2, 'Autorizado', '', 'Autorización de Proyectos', 'A'),
    ('01', 3, 'Detenido', 'Sin título de proceso: el menú muestra su texto propio', '', 'A'),
    ('01', 4, 'Cancelado', '', 'Cancelación de Proyectos', 'A'),
    ('01', 5, 'Anulado', '', 'Anulación de Proyectos', 'A'),
    ('01', 6, 'Cerrado', '', 'Cierre de Proyectos', 'A'),
    ('02', 0, 'Nuevo', '', '', 'A'),
    ('02', 1, 'Planificado', '', 'Planificación de Proyectos', 'A'),
    ('02', 2, 'Autorizado', '', 'Autorización de Proyectos', 'A'),
    ('02', 3, 'Detenido', '', 'Detención de Proyectos', 'A'),
    ('02', 4, 'Cancelado', '', 'Cancelación de Proyectos', 'A'),
    ('02', 5, 'Anulado', '', 'Anulación de Proyectos', 'A'),
    ('02', 6, 'Cerrado', '', 'Cierre de Proyectos', 'A')
ON CONFLICT DO NOTHING;

INSERT INTO status_servicio (codigo_compania, codigo_status_servicio, descripcion, comentario, descripcion_proceso, estado) VALUES
    ('01', 0, 'Nuevo', '', '', 'A'),
    ('01', 1, 'Autorizado', '', 'Autorización de Servicios', 'A'),
    ('01', 2, 'Cerrado', '', 'Cierre de Servicios', 'A'),
    ('01', 3, 'Cancelado', '', 'Cancelación de Servicios', 'A'),
    ('01', 4, 'Anulado', '', 'Anulación de Servicios', 'A'),
    ('02', 0, 'Nuevo', '', '', 'A'),
    ('02', 1, 'Autorizado', '', 'Autorización de Servicios', 'A'),
    ('02', 2, 'Cerrado', '', 'Cierre de Servicios', 'A'),
    ('02', 3, 'Cancelado', '', 'Cancelación de Servicios', 'A'),
    ('02', 4, 'Anulado', '', 'Anulación de Servicios', 'A')
ON CONFLICT DO NOTHING;

-- Project types and their phase templates

INSERT INTO tipo_projecto (codigo_compania, codigo_tipo_projecto, descripcion, comentario, estado, codigo_almacen) VALUES
    ('01', 1, 'Instalación de Ventanas', 'Fabricación e instalación de ventanas corredizas', 'A', '01'),
    ('01', 2, 'Mantenimiento de Ventanas', 'Revisión y ajuste de ventanas instaladas', 'A', '01'),
    ('02', 1, 'Instalación de Aire Acondicionado', 'Suministro e instalación de equipos split', 'A', '01')
ON CONFLICT DO NOTHING;

INSERT INTO tipo_projecto_fase (codigo_compania, codigo_tipo_projecto, codigo_fase, cantidad_estimada, codigo_unidad_medida, costo_unitario_estimado, costo_total_estimado) VALUES
    ('01', 1, 1, 2, 'HRS', 500, 1000),
    ('01', 1, 2, 8, 'HRS', 350, 2800),
    ('01', 1, 3, 6, 'HRS', 450, 2700),
    ('01', 1, 8, 1, 'HRS', 0, 0),
    ('01', 2, 1, 1, 'HRS', 500, 500),
    ('01', 2, 3, 3, 'HRS', 450, 1350),
    ('02', 1, 1, 1, 'HRS', 600, 600),
    ('02', 1, 2, 6, 'HRS', 500, 3000),
    ('02', 1, 8, 1, 'HRS', 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO tipo_projecto_fase_actividad (codigo_compania, codigo_tipo_projecto, codigo_fase, codigo_actividad, cantidad_estimada, codigo_unidad_medida, costo_unitario_estimado, costo_total_estimado) VALUES
    ('01', 1, 1, 1, 2, 'HRS', 250, 500),
    ('01', 1, 2, 2, 4, 'HRS', 300, 1200),
    ('01', 1, 2, 3, 4, 'HRS', 300, 1200),
    ('01', 1, 3, 4, 5, 'HRS', 400, 2000),
    ('01', 1, 3, 5, 1, 'HRS', 300, 300),
    ('01', 2, 3, 5, 2, 'HRS', 300, 600),
    ('02', 1, 1, 1, 1, 'HRS', 600, 600),
    ('02', 1, 2, 2, 5, 'HRS', 500, 2500)
ON CONFLICT DO NOTHING;

INSERT INTO tipo_projecto_fase_otro_costo_gasto (codigo_compania, codigo_tipo_projecto, codigo_fase, codigo_otro_costo_gasto, cantidad_estimada, codigo_unidad_medida, costo_unitario_estimado, costo_total_estimado) VALUES
    ('01', 1, 1, 1, 1, 'UND', 800, 800),
    ('01', 1, 3, 1, 2, 'UND', 800, 1600),
    ('01', 1, 3, 3, 2, 'UND', 500, 1000),
    ('02', 1, 2, 1, 1, 'UND', 1200, 1200)
ON CONFLICT DO NOTHING;

-- CRM types and statuses

INSERT INTO tipo_crm (codigo_compania, codigo, descripcion) VALUES
    ('01', 1, 'Llamada'),
    ('01', 2, 'Visita'),
    ('01', 3, 'Correo Electrónico'),
    ('02', 1, 'Llamada'),
    ('02', 2, 'Visita')
ON CONFLICT DO NOTHING;

INSERT INTO status_crm (codigo_compania, codigo, descripcion) VALUES
    ('01', 1, 'Pendiente'),
    ('01', 2, 'Realizado'),
    ('01', 3, 'Cancelado'),
    ('02', 1, 'Pendiente'),
    ('02', 2, 'Realizado')
ON CONFLICT DO NOTHING;

INSERT INTO cotizacion_concepto (cia_codigo, coc_codigo, coc_descripcion) VALUES
    ('01', '01', 'Ventanas Residenciales'),
    ('01', '02', 'Proyectos Comerciales'),
    ('02', '01', 'Climatización Residencial')
ON CONFLICT DO NOTHING;

-- A closed quotation that became project 1

INSERT INTO cotizaciones (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, cot_fecha, clt_codigo, clt_nombres, clt_direccion, clt_telefono, clt_contacto, ven_codigo, ven_codigo_asesor, ven_codigo_referido, cpa_codigo, alm_codigo, coc_codigo, cot_concepto, cot_bruto, cot_porciento_descuento, cot_monto_descuento, cot_subtotal, cot_impuesto, cot_neto, cot_costo_total, mon_codigo, mon_tasa, cot_tipo_precio, cot_ind_cerrada, cot_estado) VALUES
    ('01', '01', 'COT', 1, '2025-03-03', '1', 'María Rodríguez Peña', 'Calle Las Flores No. 12', '809-555-1001', 'María Rodríguez', '01', '02', '', '99', '01', '01', 'Tres ventanas corredizas con cristal claro para la sala y las habitaciones.', 17120, 0, 0, 17120, 3081.60, 20201.60, 9480, 'RD', 1, '2', 'S', 'P')
ON CONFLICT DO NOTHING;

INSERT INTO cotizaciones_detalle (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, dco_item, dco_fecha, alm_codigo, tpi_codigo, art_codigo, art_descripcion, lin_codigo, sbl_codigo, unm_codigo, dco_cantidad_articulo, dco_largo, dco_ancho, dco_cantidad_pies, dco_cantidad, dco_precio_itbis, dco_precio, dco_bruto, dco_porciento_descuento, dco_monto_descuento, dco_subtotal, dco_impuesto, dco_neto, dco_costo_unitario, dco_costo_total, dco_comentario, dco_estado) VALUES
    ('01', '01', 'COT', 1, 1, '2025-03-03', '01', '01', 'CR-001', 'Cristal claro de 5 mm (por pie cuadrado)', '02', '01', 'PIE', 3, 36, 48, 12, 36, 145, 145, 5220, 0, 0, 5220, 939.60, 6159.60, 80, 2880, 'Cristal para tres ventanas de 36 x 48', 'P'),
    ('01', '01', 'COT', 1, 2, '2025-03-03', '01', '01', 'AL-001', 'Perfil de aluminio blanco 1x2 (20 pies)', '01', '01', 'UND', 4, 0, 0, 1, 4, 1850, 1850, 7400, 0, 0, 7400, 1332, 8732, 1200, 4800, '', 'P'),
    ('01', '01', 'COT', 1, 3, '2025-03-03', '01', '01', 'SV-001', 'Instalación de ventana', '03', '01', 'UND', 3, 0, 0, 1, 3, 1500, 1500, 4500, 0, 0, 4500, 810, 5310, 600, 1800, 'Incluye sellado perimetral', 'P')
ON CONFLICT DO NOTHING;

-- Projects with their phases and phase details

INSERT INTO projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion, fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada, fecha_inicio, hora_inicio, fecha_fin, hora_fin, codigo_cliente, codigo_recurso, codigo_recurso_tecnico, codigo_tipo_proyecto, codigo_status_projecto, estado, cantidad_estimada, codigo_unidad_medida, costo_estimado, codigo_moneda, codigo_tipo_documento, numero_documento, comentario_ventas, observacion, email, fecha_fin_garantia, precio_venta) VALUES
    ('01', '01', 1, 'Ventanas corredizas residencia Rodríguez', '2025-03-10', '08:00', '2025-03-20', '17:00', '2025-03-10', '08:00', NULL, NULL, '1', 3, 1, 1, 2, 'A', 10, 'HRS', 1300, 'RD', 'COT', 1, 'Tres ventanas corredizas con cristal claro para la sala y las habitaciones.', 'Coordinar la instalación con la señora Rodríguez antes de las 9:00 de la mañana.', 'maria.rodriguez@example.com', '2026-03-20', 0),
    ('01', '01', 2, 'Mantenimiento de ventanas apartamento Fernández', '2025-04-01', '09:00', '2025-04-01', '12:00', NULL, NULL, NULL, NULL, '3', 3, 2, 2, 0, 'A', 3, 'HRS', 950, 'RD', NULL, NULL, NULL, 'Ajuste de rodamientos y cambio de gomas.', 'jm.fernandez@example.com', NULL, 0),
    ('01', '02', 1, 'Ventanas del Colegio San Rafael', '2025-04-07', '08:00', '2025-04-25', '16:00', NULL, NULL, NULL, NULL, '6', NULL, NULL, 1, 1, 'A', 6, 'HRS', 500, 'RD', NULL, NULL, NULL, 'Trabajar fuera del horario de clases.', 'administracion@colegiosanrafael.example.com', NULL, 0),
    ('02', '01', 1, 'Instalación de aires farmacia', '2025-04-02', '08:00', '2025-04-03', '17:00', NULL, NULL, NULL, NULL, '2', 2, 1, 1, 0, 'A', 8, 'HRS', 600, 'RD', NULL, NULL, NULL, 'Dos equipos de 18,000 BTU.', 'compras@farmacialavega.example.com', NULL, 0)
ON CONFLICT DO NOTHING;

INSERT INTO projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, codigo_recurso, fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada, fecha_inicio, hora_inicio, fecha_fin, hora_fin, cantidad_hora_detenido, codigo_status_fase, facturable, cantidad_estimada, codigo_unidad_medida, costo_estimado, cantidad_ejecutada, comentario, estado) VALUES
    ('01', '01', 1, 1, 3, '2025-03-10', '08:00', '2025-03-10', '10:00', '2025-03-10', '08:00', '2025-03-10', '10:15', 0, 4, 'N', 2, 'HRS', 500, 2.25, '', 'A'),
    ('01', '01', 1, 2, 2, '2025-03-11', '08:00', '2025-03-14', '17:00', '2025-03-11', '08:05', NULL, NULL, 0, 2, 'N', 8, 'HRS', 350, NULL, '', 'A'),
    ('01', '01', 1, 3, 1, '2025-03-17', '08:00', '2025-03-19', '17:00', '2025-03-17', NULL, '2025-03-17', NULL, 0, 1, 'S', 6, 'HRS', 450, NULL, '', 'A'),
    ('01', '01', 1, 8, 3, '2025-03-20', '15:00', '2025-03-20', '17:00', '2025-03-20', NULL, '2025-03-20', NULL, 0, 1, 'N', 1, 'HRS', 0, NULL, '', 'A'),
    ('01', '01', 2, 1, 3, '2025-04-01', '09:00', '2025-04-01', '10:00', '2025-04-01', NULL, '2025-04-01', NULL, 0, 1, 'N', 1, 'HRS', 500, NULL, '', 'A'),
    ('01', '01', 2, 3, 2, '2025-04-01', '10:00', '2025-04-01', '12:00', '2025-04-01', NULL, '2025-04-01', NULL, 0, 1, 'S', 3, 'HRS', 450, NULL, '', 'A'),
    ('01', '02', 1, 1, 3, '2025-04-07', '08:00', '2025-04-07', '12:00', '2025-04-07', NULL, '2025-04-07', NULL, 0, 1, 'N', 2, 'HRS', 500, NULL, '', 'A'),
    ('02', '01', 1, 1, 2, '2025-04-02', '08:00', '2025-04-02', '10:00', '2025-04-02', NULL, '2025-04-02', NULL, 0, 1, 'N', 1, 'HRS', 600, NULL, '', 'A')
ON CONFLICT DO NOTHING;

INSERT INTO projecto_fase_actividad (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, codigo_actividad, cantidad_estimada, codigo_unidad_medida, costo_unitario, costo_estimado, estado) VALUES
    ('01', '01', 1, 1, 1, 2, 'HRS', 250, 500, 'A'),
    ('01', '01', 1, 2, 2, 4, 'HRS', 300, 1200, 'A'),
    ('01', '01', 1, 2, 3, 4, 'HRS', 300, 1200, 'A'),
    ('01', '01', 1, 3, 4, 5, 'HRS', 400, 2000, 'A'),
    ('01', '01', 1, 3, 5, 1, 'HRS', 300, 300, 'A'),
    ('01', '01', 2, 3, 5, 2, 'HRS', 300, 600, 'A')
ON CONFLICT DO NOTHING;

INSERT INTO projecto_fase_otro_costo_gasto (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, codigo_otro_costo_gasto, codigo_unidad_medida, cantidad_estimada, costo_unitario, costo_estimado, estado) VALUES
    ('01', '01', 1, 1, 1, 'UND', 1, 800, 800, 'A'),
    ('01', '01', 1, 3, 1, 'UND', 2, 800, 1600, 'A'),
    ('01', '01', 1, 3, 3, 'UND', 2, 500, 1000, 'A')
ON CONFLICT DO NOTHING;

INSERT INTO projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, item, codigo_tipo_inventario, codigo_articulo, codigo_unidad_medida, cantidad_dimension, largo, ancho, alto, factor_dimension, cantidad_estimada, costo_unitario, costo_estimado, costo_total_estimado, precio_venta, cantidad_desperdiciada, cantidad_danada, estado) VALUES
    ('01', '01', 1, 2, 1, '01', 'AL-001', 'UND', 4, 0, 0, 1, 0, 4, 1210, 4840, 4840, 1850, 0, 0, 'A'),
    ('01', '01', 1, 2, 2, '01', 'CR-001', 'PIE', 3, 36, 48, 1, 12, 36, 82, 2952, 2952, 145, 0, 0, 'A'),
    ('01', '01', 1, 2, 3, '01', 'AC-001', 'UND', 8, 0, 0, 1, 0, 8, 41, 328, 328, 85, 0, 0, 'A'),
    ('01', '01', 1, 2, 4, '01', 'AC-002', 'UND', 3, 0, 0, 1, 0, 3, 92, 276, 276, 150, 0, 0, 'A'),
    ('01', '01', 1, 3, 1, '01', 'AC-003', 'UND', 1, 0, 0, 1, 0, 1, 425, 425, 425, 650, 0, 0, 'A'),
    ('01', '01', 2, 3, 1, '01', 'AC-001', 'UND', 4, 0, 0, 1, 0, 4, 41, 164, 164, 85, 0, 0, 'A'),
    ('02', '01', 1, 1, 1, '01', 'TB-01', 'UND', 30, 0, 0, 1, 0, 30, 61, 1830, 1830, 95, 0, 0, 'A')
ON CONFLICT DO NOTHING;

INSERT INTO projecto_fase_servicio (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, item, codigo_tipo_inventario, codigo_articulo, codigo_unidad_medida, cantidad_estimada, costo_unitario_estimado, costo_total_estimado) VALUES
    ('01', '01', 1, 3, 1, '01', 'SV-001', 'UND', 3, 600, 1800)
ON CONFLICT DO NOTHING;

INSERT INTO proyecto_articulo (codigo_compania, codigo_localidad, codigo_proyecto, item, codigo_tipo_inventario, codigo_articulo, codigo_unidad_medida, cantidad_dimension, largo, ancho, alto, factor_dimension, cantidad_estimada, costo_unitario, costo_total_estimado, precio_venta, cantidad_desperdiciada, cantidad_danada) VALUES
    ('01', '01', 1, 1, '01', 'CR-001', NULL, 3, 36, 48, 1, 12, 36, 79, 2844, 145, 0, 0),
    ('01', '01', 1, 2, '01', 'AL-001', NULL, 4, 0, 0, 1, 0, 4, 1185, 4740, 1850, 0, 0),
    ('01', '01', 1, 3, '01', 'SV-001', NULL, 3, 0, 0, 1, 0, 3, 0, 0, 1500, 0, 0)
ON CONFLICT DO NOTHING;

-- Quotation 1's lines are the articles of project 1.
INSERT INTO proyecto_cotizacion (codigo_compania, codigo_localidad, codigo_tipo_documento, numero_documento, codigo_proyecto) VALUES
    ('01', '01', 'COT', 1, 1)
ON CONFLICT DO NOTHING;

-- The phase board's day: project 3 has three early phases of today (overdue
-- once their hours pass: red, red, then purple as the third of one project),
-- a billable installation with materials and a stopped phase; @HOY@ and
-- @MANANA@ are the dates of the day the demo is loaded.

INSERT INTO projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion, fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada, codigo_cliente, codigo_recurso, codigo_tipo_proyecto, codigo_status_projecto, estado, cantidad_estimada, codigo_unidad_medida, costo_estimado, codigo_moneda, email, precio_venta) VALUES
    ('01', '01', 3, 'Puertas y ventanas oficina Díaz', '@HOY@', '06:00', '@MANANA@', '17:00', '1', 3, 1, 2, 'A', 20, 'HRS', 1300, 'RD', 'maria.rodriguez@example.com', 0)
ON CONFLICT DO NOTHING;

INSERT INTO projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, codigo_recurso, fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada, fecha_inicio, hora_inicio, cantidad_hora_detenido, codigo_status_fase, facturable, cantidad_estimada, codigo_unidad_medida, costo_estimado, comentario, estado) VALUES
    ('01', '01', 3, 1, 3, '@HOY@', '06:00', '@HOY@', '07:00', '@HOY@', '06:00:00', 0, 2, 'N', 1, 'HRS', 500, '', 'A'),
    ('01', '01', 3, 2, 2, '@HOY@', '06:30', '@HOY@', '07:30', NULL, NULL, 0, 1, 'N', 1, 'HRS', 350, '', 'A'),
    ('01', '01', 3, 8, 3, '@HOY@', '07:00', '@HOY@', '08:00', NULL, NULL, 0, 1, 'N', 1, 'HRS', 0, '', 'A'),
    ('01', '01', 3, 3, 1, '@HOY@', '08:00', '@MANANA@', '17:00', NULL, NULL, 0, 1, 'S', 8, 'HRS', 450, '', 'A'),
    ('01', '01', 2, 8, 3, '@HOY@', '09:00', '@HOY@', '10:00', '@HOY@', '08:30:00', 0, 3, 'N', 1, 'HRS', 0, '', 'A')
ON CONFLICT DO NOTHING;

INSERT INTO projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, item, codigo_tipo_inventario, codigo_articulo, codigo_unidad_medida, cantidad_dimension, largo, ancho, alto, factor_dimension, cantidad_estimada, costo_unitario, costo_estimado, costo_total_estimado, precio_venta, cantidad_desperdiciada, cantidad_danada, estado) VALUES
    ('01', '01', 3, 3, 1, '01', 'AC-001', 'UND', 6, 0, 0, 1, 0, 6, 41, 246, 246, 85, 0, 0, 'A'),
    ('01', '01', 3, 3, 2, '01', 'AL-001', 'UND', 2, 0, 0, 1, 0, 2, 1210, 2420, 2420, 1850, 0, 0, 'A')
ON CONFLICT DO NOTHING;

-- Service requests: request 41 waits for authorization at the main office

INSERT INTO solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento, numero_solicitud_servicio, fecha_inicio_estimada, codigo_projecto, codigo_fase, codigo_cliente, codigo_status_servicio, codigo_recurso_supervisor, codigo_recurso_tecnico, observacion, comentario_tecnico, ind_autorizado, usr_codigo_crea, fecha_crea, hora_crea, contacto, ind_garantia, ind_impreso, numero_referencia, cantidad_estimada, cantidad_ejecutada) VALUES
    ('01', '01', 'SS', 41, '2025-03-14', 1, 3, '1', 0, 3, 1, 'Revisar filtración de agua en la ventana de la sala.', '', 'N', 'ADMIN', '2025-03-12', '09:15:00', 'María Rodríguez', 'S', 'N', 'REF-0041', 0, 0),
    ('01', '02', 'SS', 1, '2025-04-08', 1, 1, '6', 0, 3, 2, 'Levantamiento de medidas en las aulas del segundo piso.', '', 'N', 'ADMIN', '2025-04-03', '10:30:00', 'Hna. Altagracia Núñez', 'N', 'N', '', 0, 0),
    ('02', '01', 'SS', 1, '2025-04-02', 1, 1, '2', 0, 2, 1, 'Evaluar la capacidad eléctrica del local.', '', 'N', 'ADMIN', '2025-03-28', '14:00:00', 'Lic. Rosa Jiménez', 'N', 'N', '', 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO solicitud_servicio_material (codigo_compania, codigo_localidad, codigo_tipo_documento, numero_solicitud_servicio, item, codigo_tipo_inventario, codigo_articulo, cantidad, codigo_unidad_medida, costo_unitario, costo_total, cantidad_solicitada, cantidad_pendiente_solicitar) VALUES
    ('01', '01', 'SS', 41, 1, '01', 'AL-001', 4, 'UND', 1210, 4840, 0, 0),
    ('01', '01', 'SS', 41, 2, '01', 'CR-001', 36, 'PIE', 82, 2952, 0, 0),
    ('01', '01', 'SS', 41, 3, '01', 'AC-001', 8, 'UND', 41, 328, 0, 0),
    ('01', '01', 'SS', 41, 4, '01', 'AC-002', 3, 'UND', 92, 276, 0, 0),
    ('01', '01', 'SS', 41, 5, '01', 'AC-003', 1, 'UND', 425, 425, 0, 0),
    ('02', '01', 'SS', 1, 1, '01', 'TB-01', 30, 'UND', 61, 1830, 0, 0)
ON CONFLICT DO NOTHING;

-- Service requests in every status, with and without project: at the main
-- office 42 to 47 of the automatically numbered type and one direct service
-- closed at save (SSD, numbered by hand); the second office's request 2 is
-- closed. Requests of today are there for a day's batch printing.

INSERT INTO solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento, numero_solicitud_servicio, fecha_inicio_estimada, fecha_inicio, fecha_fin, codigo_projecto, codigo_fase, codigo_cliente, codigo_status_servicio, codigo_recurso_supervisor, codigo_recurso_tecnico, observacion, comentario_tecnico, ind_autorizado, usr_codigo_crea, fecha_crea, hora_crea, usr_codigo_autoriza, fecha_autoriza, hora_autoriza, usr_codigo_cierre, fecha_cierre, hora_cierre, usr_codigo_anula, fecha_anula, hora_anula, usr_codigo_cancela, fecha_cancela, hora_cancela, contacto, hora_inicio, hora_fin, ind_garantia, ind_impreso, numero_referencia, cantidad_estimada, cantidad_ejecutada) VALUES
    ('01', '01', 'SS', 42, '@HOY@', '@HOY@', NULL, 3, 3, '1', 1, 3, 1, 'Instalar las puertas y ventanas de la oficina.', '', 'S', 'ADMIN', '@HOY@', '07:40:00', 'ADMIN', '@HOY@', '07:55:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Sr. Díaz', NULL, NULL, 'N', 'S', 'OC-2025-118', 0, 0),
    ('01', '01', 'SS', 43, '2025-03-20', '2025-03-20', '2025-03-20', NULL, NULL, '4', 2, 3, 2, 'Ajustar rieles de las ventanas del lobby.', 'Se ajustaron los rieles y se lubricaron las ruedas de seis ventanas.', 'S', 'ADMIN', '2025-03-18', '11:20:00', 'ADMIN', '2025-03-19', '08:00:00', 'ADMIN', '2025-03-20', '12:10:00', NULL, NULL, NULL, NULL, NULL, NULL, 'Ing. Carlos Méndez', '09:00', '11:30', 'N', 'S', 'HPD-0320', 2.5, 2.5),
    ('01', '01', 'SS', 44, '2025-03-25', '2025-03-25', NULL, NULL, NULL, '2', 3, 3, 1, 'Medir huecos para ventanas del segundo piso.', '', 'S', 'ADMIN', '2025-03-21', '15:05:00', 'ADMIN', '2025-03-22', '09:30:00', NULL, NULL, NULL, NULL, NULL, NULL, 'ADMIN', '2025-03-24', '16:45:00', 'Lic. Rosa Jiménez', NULL, NULL, 'N', 'N', '', 0, 0),
    ('01', '01', 'SS', 45, '2025-03-27', NULL, NULL, NULL, NULL, '3', 4, 3, NULL, 'Cotizar cambio de mosquiteros.', '', 'N', 'ADMIN', '2025-03-26', '10:00:00', NULL, NULL, NULL, NULL, NULL, NULL, 'ADMIN', '2025-03-26', '17:15:00', NULL, NULL, NULL, 'José Miguel Fernández', NULL, NULL, 'N', 'N', '', 0, 0),
    ('01', '01', 'SS', 46, '@HOY@', NULL, NULL, NULL, NULL, '7', 0, 3, 2, 'Revisar cerradura de la puerta corrediza del patio.', '', 'N', 'TECNICO', '@HOY@', '08:10:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Rafael Castillo', NULL, NULL, 'N', 'N', '', 0, 0),
    ('01', '01', 'SS', 47, '@HOY@', '@HOY@', NULL, NULL, NULL, '5', 1, 3, 2, 'Sellar con silicona las ventanas del dormitorio principal.', '', 'S', 'ADMIN', '@HOY@', '08:20:00', 'ADMIN', '@HOY@', '08:25:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Ana Luisa Guzmán', NULL, NULL, 'N', 'N', '', 0, 0),
    ('01', '01', 'SSD', 1, '@HOY@', '@HOY@', '@HOY@', NULL, NULL, '3', 2, 3, 1, 'Cambio de felpa en dos ventanas.', 'Felpa cambiada; el cliente firmó conforme.', 'N', 'TECNICO', '@HOY@', '09:05:00', NULL, NULL, NULL, 'TECNICO', '@HOY@', '09:05', NULL, NULL, NULL, NULL, NULL, NULL, 'José Miguel Fernández', '09:05', '09:05', 'N', 'N', '', 0, 0),
    ('01', '02', 'SS', 2, '@HOY@', '@HOY@', '@HOY@', NULL, NULL, '5', 2, 3, 2, 'Reponer tornillería de la puerta principal.', 'Se repusieron ocho tornillos.', 'S', 'ADMIN', '@HOY@', '07:30:00', 'ADMIN', '@HOY@', '07:35:00', 'ADMIN', '@HOY@', '10:00:00', NULL, NULL, NULL, NULL, NULL, NULL, 'Ana Luisa Guzmán', '08:00', '09:30', 'N', 'N', '', 1.5, 1.5)
ON CONFLICT DO NOTHING;

INSERT INTO solicitud_servicio_material (codigo_compania, codigo_localidad, codigo_tipo_documento, numero_solicitud_servicio, item, codigo_tipo_inventario, codigo_articulo, cantidad, codigo_unidad_medida, costo_unitario, costo_total, cantidad_solicitada, cantidad_pendiente_solicitar) VALUES
    ('01', '01', 'SS', 42, 1, '01', 'AC-001', 6, 'UND', 41, 246, 0, 0),
    ('01', '01', 'SS', 42, 2, '01', 'AL-001', 2, 'UND', 1210, 2420, 0, 0)
ON CONFLICT DO NOTHING;

-- A recurring-service template

INSERT INTO servicio_recurrente (codigo_compania, codigo_localidad, codigo_tipo_documento, codigo_cliente, numero_solicitud_servicio, codigo_proyecto, codigo_fase, descripcion, codigo_status_servicio, codigo_recurso_supervisor, codigo_recurso_tecnico, fecha_inicio, fecha_fin, fecha_ultimo_servicio, fecha_siguiente_servicio, dia_generacion, frecuencia, usr_codigo_add, fecha_add) VALUES
    ('01', '01', 'SS', '3', 1, 2, 3, 'Mantenimiento mensual de ventanas y rieles.', 0, 3, 2, '2025-01-01', '2025-12-31', NULL, '2025-04-15', 15, '4', 'ADMIN', '01/01/2025')
ON CONFLICT DO NOTHING;

-- A pending material requisition made from request 41

INSERT INTO requisicion_mercancia (cia_codigo, loc_codigo, tdo_codigo, rem_codigo, tdo_codigo_servicio, numero_solicitud_servicio, rem_fecha, rem_concepto, alm_codigo, rem_costo_bruto, rem_itbis, rem_costo_neto, rem_estado, rem_ind_autorizada, codigo_proyecto, codigo_cliente) VALUES
    ('01', '01', 'RM', 1, 'SS', 41, '2025-03-12', 'SS-41  Tecnico: Juan Pérez', '01', 0, 0, 0, 'P', 'S', 1, '1')
ON CONFLICT DO NOTHING;

INSERT INTO requisicion_mercancia_detalle (cia_codigo, loc_codigo, tdo_codigo, rem_codigo, rmd_item, rmd_fecha, alm_codigo, tpi_codigo, art_codigo, art_descripcion, art_referencia, rmd_cantidad, rmd_costo_unitario, rmd_costo_bruto, rmd_itbis, rmd_costo_neto, rmd_estado) VALUES
    ('01', '01', 'RM', 1, 1, '2025-03-12', '01', '01', 'AL-001', 'Perfil de aluminio blanco 1x2 (20 pies)', 'P20-BL', 4, 0, 0, 0, 0, 'P'),
    ('01', '01', 'RM', 1, 2, '2025-03-12', '01', '01', 'AC-001', 'Rodamiento para ventana corrediza', 'ROD-VC', 8, 0, 0, 0, 0, 'P')
ON CONFLICT DO NOTHING;

-- Recurring templates due in the month the demo is loaded in: day 5 weekly,
-- fortnightly and monthly, day 20 quarterly and yearly; "Generación Servicios
-- Recurrentes" over the month with Día 5 (or 20) makes their requests

INSERT INTO servicio_recurrente (codigo_compania, codigo_localidad, codigo_tipo_documento, codigo_cliente, numero_solicitud_servicio, codigo_proyecto, codigo_fase, descripcion, codigo_status_servicio, codigo_recurso_supervisor, codigo_recurso_tecnico, fecha_inicio, fecha_fin, fecha_ultimo_servicio, fecha_siguiente_servicio, dia_generacion, frecuencia, usr_codigo_add, fecha_add) VALUES
    ('01', '01', 'SS', '2', 1, 20, 1, 'Limpieza semanal de la fachada de cristal.', 0, 3, 1, '2025-01-01', NULL, NULL, '@MES@-05', 5, '2', 'ADMIN', '01/01/2025'),
    ('01', '01', 'SS', '4', 1, NULL, NULL, 'Revisión quincenal de puertas corredizas del lobby.', 0, 3, 2, '2025-01-01', NULL, NULL, '@MES@-05', 5, '3', 'ADMIN', '01/01/2025'),
    ('01', '01', 'SS', '5', 1, NULL, NULL, 'Ajuste mensual de ventanas y cerraduras.', 0, 3, 1, '2025-01-01', NULL, NULL, '@MES@-05', 5, '4', 'ADMIN', '01/01/2025'),
    ('01', '01', 'SS', '6', 1, NULL, NULL, 'Mantenimiento trimestral de ventanas del colegio.', 0, 3, 2, '2025-01-01', NULL, NULL, '@MES@-20', 20, '5', 'ADMIN', '01/01/2025'),
    ('01', '01', 'SS', '1', 2, 1, 3, 'Inspección anual de sellos y gomas.', 0, 3, 1, '2025-01-01', NULL, NULL, '@MES@-20', 20, '7', 'ADMIN', '01/01/2025')
ON CONFLICT DO NOTHING;

-- Two more requisitions: one pending from today, one the warehouse already updated

INSERT INTO requisicion_mercancia (cia_codigo, loc_codigo, tdo_codigo, rem_codigo, tdo_codigo_servicio, numero_solicitud_servicio, rem_fecha, rem_concepto, alm_codigo, rem_costo_bruto, rem_itbis, rem_costo_neto, rem_estado, rem_ind_autorizada, codigo_proyecto, codigo_cliente) VALUES
    ('01', '01', 'RM', 2, 'SS', 42, '@HOY@', 'SS-42  Tecnico: Juan Pérez', '01', 0, 0, 0, 'P', 'S', 3, '1'),
    ('01', '01', 'RM', 3, NULL, NULL, '@HOY@', 'Cristales para la fachada', '01', 0, 0, 0, 'A', 'S', 20, '2')
ON CONFLICT DO NOTHING;

INSERT INTO requisicion_mercancia_detalle (cia_codigo, loc_codigo, tdo_codigo, rem_codigo, rmd_item, rmd_fecha, alm_codigo, tpi_codigo, art_codigo, art_descripcion, art_referencia, rmd_cantidad, rmd_costo_unitario, rmd_costo_bruto, rmd_itbis, rmd_costo_neto, rmd_estado) VALUES
    ('01', '01', 'RM', 2, 1, '@HOY@', '01', '01', 'AC-001', 'Rodamiento para ventana corrediza', 'ROD-VC', 6, 0, 0, 0, 0, 'P'),
    ('01', '01', 'RM', 2, 2, '@HOY@', '01', '01', 'AL-001', 'Perfil de aluminio blanco 1x2 (20 pies)', 'P20-BL', 2, 0, 0, 0, 0, 'P'),
    ('01', '01', 'RM', 3, 1, '@HOY@', '01', '01', 'CR-002', 'Lámina de cristal bronce 96x48 pulgadas', 'CRB-9648', 4, 0, 0, 0, 0, 'A')
ON CONFLICT DO NOTHING;

-- CRM notes

INSERT INTO crm (codigo_compania, codigo_tipo_crm, numero, codigo_cliente, codigo_proyecto, codigo_status_crm, fecha_inicio_estimada, fecha_fin_estimada, descripcion, comentario, contacto_responsable) VALUES
    ('01', 1, 1, '1', 1, 2, '2025-03-04', '2025-03-04', 'Seguimiento a la cotización 1', 'La cliente aprobó la cotización y pidió iniciar la próxima semana.', 'María Rodríguez'),
    ('01', 2, 1, '2', NULL, 1, '2025-04-10', '2025-04-10', 'Visita para levantamiento en oficinas', 'Llevar catálogo de perfiles bronce.', 'Ing. Roberto Guzmán'),
    ('02', 1, 1, '2', 1, 1, '2025-03-27', '2025-03-27', 'Confirmar fecha de instalación', '', 'Lic. Rosa Jiménez')
ON CONFLICT DO NOTHING;

-- An invoice of project 1 with a partial payment and an advance receipt

INSERT INTO facturas (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, fac_fecha, clt_codigo, fac_neto, fac_estado, fac_orden, fac_orden_delimitada, tri_referencia) VALUES
    ('01', '01', 'FT', 1, '2025-03-15', '1', 10030, 'A', '1', '1', NULL)
ON CONFLICT DO NOTHING;

INSERT INTO facturas_detalle (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, dfa_item, tpi_codigo, art_codigo, dfa_cantidad, unm_codigo, dfa_precio, dfa_subtotal) VALUES
    ('01', '01', 'FT', 1, 1, '01', 'AL-001', 4, 'UND', 1850, 7400),
    ('01', '01', 'FT', 1, 2, '01', 'SV-002', 2, 'HRS', 550, 1100)
ON CONFLICT DO NOTHING;

INSERT INTO transacciones_cxc (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, clt_codigo, cxc_fecha, cxc_fecha_vence, cxc_monto_original, cxc_balance, cxc_estado, cxc_referencia) VALUES
    ('01', '01', 'FT', 1, '1', '2025-03-15', '2025-04-14', 10030, 4030, 'A', ''),
    ('01', '01', 'RC', 1, '1', '2025-03-20', '2025-03-20', 6000, 0, 'A', ''),
    ('01', '01', 'RC', 2, '1', '2025-03-08', '2025-03-08', 2000, 0, 'A', '1')
ON CONFLICT DO NOTHING;

INSERT INTO transacciones_cxc_detalle (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, tdo_codigo_referencia, cxc_codigo_referencia, dcc_monto, dcc_descuento) VALUES
    ('01', '01', 'RC', 1, 'FT', 1, 6000, 0)
ON CONFLICT DO NOTHING;

-- usuarios.usr_password holds the password hash: the installer replaces the placeholder SIN-CLAVE of ADMIN and TECNICO.

-- Invoice history: project 2 of the main office is not billed yet and has an advance receipt

INSERT INTO transacciones_cxc (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, clt_codigo, cxc_fecha, cxc_fecha_vence, cxc_monto_original, cxc_balance, cxc_estado, cxc_referencia) VALUES
    ('01', '01', 'RC', 3, '3', '2025-03-28', '2025-03-28', 1500, 0, 'A', '2')
ON CONFLICT DO NOTHING;

-- Projects 20 and 21: a work order under way with phases finished, stopped, started and planned,
-- and one closed; glass cut by size (square feet) and cut from 96x48 sheets.
INSERT INTO projecto (codigo_compania, codigo_localidad, codigo_proyecto, descripcion, fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada, fecha_inicio, hora_inicio, fecha_fin, hora_fin, codigo_cliente, codigo_recurso, codigo_recurso_tecnico, codigo_tipo_proyecto, codigo_status_projecto, estado, cantidad_estimada, codigo_unidad_medida, costo_estimado, codigo_moneda, codigo_tipo_documento, numero_documento, comentario_ventas, observacion, email, fecha_fin_garantia, precio_venta) VALUES
    ('01', '01', 20, 'Fachada de cristal oficinas Constructora Del Este', '2025-05-05', '08:00', '2025-05-16', '17:00', '2025-05-05', '08:10', NULL, NULL, '2', 3, 1, 1, 2, 'A', 40, 'HRS', 2100, 'RD', NULL, NULL, NULL, 'Acceso por el parqueo trasero; el montacargas se reserva con un día de antelación.', 'compras@constructoradeleste.example.com', '2026-05-16', 0),
    ('01', '01', 21, 'Cambio de cristales residencia Rodríguez', '2025-02-03', '09:00', '2025-02-04', '12:00', '2025-02-03', '09:00', '2025-02-04', '11:30', '1', 3, 2, 2, 6, 'A', 4, 'HRS', 950, 'RD', NULL, NULL, NULL, NULL, 'maria.rodriguez@example.com', '2026-02-04', 0)
ON CONFLICT DO NOTHING;

INSERT INTO projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, codigo_recurso, fecha_inicio_estimada, hora_inicio_estimada, fecha_fin_estimada, hora_fin_estimada, fecha_inicio, hora_inicio, fecha_fin, hora_fin, cantidad_hora_detenido, codigo_status_fase, facturable, cantidad_estimada, codigo_unidad_medida, costo_estimado, cantidad_ejecutada, comentario, estado) VALUES
    ('01', '01', 20, 1, 3, '2025-05-05', '08:00', '2025-05-05', '12:00', '2025-05-05', '08:10', '2025-05-05', '11:40', 0, 4, 'N', 4, 'HRS', 500, 3.5, '', 'A'),
    ('01', '01', 20, 2, 2, '2025-05-06', '08:00', '2025-05-09', '17:00', '2025-05-06', '08:00', NULL, NULL, 2.5, 3, 'N', 24, 'HRS', 700, NULL, 'Detenida: falta cristal bronce', 'A'),
    ('01', '01', 20, 3, 1, '2025-05-12', '08:00', '2025-05-15', '17:00', '2025-05-12', '08:30', NULL, NULL, 0, 2, 'S', 10, 'HRS', 900, NULL, '', 'A'),
    ('01', '01', 20, 8, 3, '2025-05-16', '15:00', '2025-05-16', '17:00', '2025-05-16', NULL, '2025-05-16', NULL, 0, 1, 'N', 2, 'HRS', 0, NULL, '', 'A'),
    ('01', '01', 21, 1, 3, '2025-02-03', '09:00', '2025-02-03', '10:00', '2025-02-03', '09:00', '2025-02-03', '09:50', 0, 4, 'N', 1, 'HRS', 500, 0.83, '', 'A'),
    ('01', '01', 21, 3, 2, '2025-02-04', '08:00', '2025-02-04', '12:00', '2025-02-04', '08:00', '2025-02-04', '11:30', 0, 4, 'S', 3, 'HRS', 450, 3.5, '', 'A')
ON CONFLICT DO NOTHING;

INSERT INTO projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, item, codigo_tipo_inventario, codigo_articulo, codigo_unidad_medida, cantidad_dimension, largo, ancho, alto, factor_dimension, cantidad_estimada, costo_unitario, costo_estimado, costo_total_estimado, precio_venta, cantidad_desperdiciada, cantidad_danada, estado) VALUES
    ('01', '01', 20, 2, 1, '01', 'CR-001', 'PIE', 2, 24, 36, 1, 6, 12, 82, 984, 984, 145, 0, 0, 'A'),
    ('01', '01', 20, 2, 2, '01', 'CR-002', 'UND', 13, 30, 20, 1, 6, 3, 3800, 11400, 11400, 5200, 0, 0, 'A'),
    ('01', '01', 20, 2, 3, '01', 'AL-002', 'UND', 6, 0, 0, 1, 0, 6, 1550, 9300, 9300, 2350, 0, 0, 'A'),
    ('01', '01', 21, 3, 1, '01', 'CR-001', 'PIE', 3, 10, 10, 12, 8.333333, 25, 82, 2050, 2050, 145, 0, 0, 'A')
ON CONFLICT DO NOTHING;

INSERT INTO proyecto_articulo (codigo_compania, codigo_localidad, codigo_proyecto, item, codigo_tipo_inventario, codigo_articulo, codigo_unidad_medida, cantidad_dimension, largo, ancho, alto, factor_dimension, cantidad_estimada, costo_unitario, costo_total_estimado, precio_venta, cantidad_desperdiciada, cantidad_danada) VALUES
    ('01', '01', 20, 1, '01', 'CR-001', NULL, 4, 10, 10, 1, 0.6944, 2.78, 82, 227.96, 145, 0, 0),
    ('01', '01', 20, 2, '01', 'CR-002', NULL, 12, 30, 20, 1, 6, 2, 3800, 7600, 5200, 0, 0)
ON CONFLICT DO NOTHING;

-- Quotations in every state: 2 closed and not yet in a project (to import),
-- 3 taken over by billing ('A'), 4 rejected ('R'), 5 still open. The
-- document counter of COT moves past them.

INSERT INTO cotizaciones (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, cot_fecha, clt_codigo, clt_nombres, clt_direccion, clt_telefono, clt_contacto, ven_codigo, ven_codigo_asesor, ven_codigo_referido, cpa_codigo, alm_codigo, coc_codigo, cot_concepto, cot_bruto, cot_porciento_descuento, cot_monto_descuento, cot_subtotal, cot_impuesto, cot_neto, cot_costo_total, mon_codigo, mon_tasa, cot_tipo_precio, cot_ind_cerrada, cot_estado) VALUES
    ('01', '01', 'COT', 2, '2025-04-14', '2', 'Constructora Del Este', 'Av. San Vicente de Paul No. 200', '809-555-1002', 'Ing. Roberto Guzmán', '01', '03', '', '30', '01', '02', 'Puerta de cristal templado para la recepción.', 3240, 0, 0, 3240, 583.20, 3823.20, 1560, 'RD', 1, '1', 'S', 'P'),
    ('01', '01', 'COT', 3, '2025-04-22', '3', 'José Miguel Fernández Soto', 'Calle Gustavo Mejía Ricart No. 45', '809-555-1003', 'José Miguel Fernández', '02', '', '', '99', '01', '01', 'Perfiles para dos ventanas del apartamento.', 3700, 0, 0, 3700, 666, 4366, 2400, 'RD', 1, '2', 'S', 'A'),
    ('01', '01', 'COT', 4, '2025-05-02', '4', 'Hotel Playa Dorada', 'Av. Abraham Lincoln No. 1001', '809-555-1004', 'Sra. Carmen Tavárez', '01', '02', '', '30', '01', '02', '', 1740, 0, 0, 1740, 313.20, 2053.20, 960, 'RD', 1, '1', 'S', 'R'),
    ('01', '01', 'COT', 5, '2025-05-09', '1', 'María Rodríguez Peña', 'Calle Las Flores No. 12', '809-555-1001', 'María Rodríguez', '03', '', '', '99', '01', '01', 'Instalación de dos ventanas adicionales.', 3000, 0, 0, 3000, 540, 3540, 1200, 'RD', 1, '2', 'N', 'P')
ON CONFLICT DO NOTHING;

INSERT INTO cotizaciones_detalle (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, dco_item, dco_fecha, alm_codigo, tpi_codigo, art_codigo, art_descripcion, lin_codigo, sbl_codigo, unm_codigo, dco_cantidad_articulo, dco_largo, dco_ancho, dco_cantidad_pies, dco_cantidad, dco_precio_itbis, dco_precio, dco_bruto, dco_porciento_descuento, dco_monto_descuento, dco_subtotal, dco_impuesto, dco_neto, dco_costo_unitario, dco_costo_total, dco_comentario, dco_estado) VALUES
    ('01', '01', 'COT', 2, 1, '2025-04-14', '01', '01', 'CR-001', 'Cristal claro de 5 mm (por pie cuadrado)', '02', '01', 'PIE', 2, 24, 36, 6, 12, 145, 145, 1740, 0, 0, 1740, 313.20, 2053.20, 80, 960, 'Dos hojas de 24 x 36', 'P'),
    ('01', '01', 'COT', 2, 2, '2025-04-14', '01', '01', 'SV-001', 'Instalación de ventana', '03', '01', 'UND', 1, 0, 0, 1, 1, 1500, 1500, 1500, 0, 0, 1500, 270, 1770, 600, 600, '', 'P'),
    ('01', '01', 'COT', 3, 1, '2025-04-22', '01', '01', 'AL-001', 'Perfil de aluminio blanco 1x2 (20 pies)', '01', '01', 'UND', 2, 0, 0, 1, 2, 1850, 1850, 3700, 0, 0, 3700, 666, 4366, 1200, 2400, '', 'P'),
    ('01', '01', 'COT', 4, 1, '2025-05-02', '01', '01', 'CR-001', 'Cristal claro de 5 mm (por pie cuadrado)', '02', '01', 'PIE', 1, 36, 48, 12, 12, 145, 145, 1740, 0, 0, 1740, 313.20, 2053.20, 80, 960, '', 'P'),
    ('01', '01', 'COT', 5, 1, '2025-05-09', '01', '01', 'SV-001', 'Instalación de ventana', '03', '01', 'UND', 2, 0, 0, 1, 2, 1500, 1500, 3000, 0, 0, 3000, 540, 3540, 600, 1200, 'Segundo nivel', 'P')
ON CONFLICT DO NOTHING;

UPDATE secuencia_documentos_loc SET tdo_secuencia = 5
 WHERE cia_codigo = '01' AND loc_codigo = '01' AND tdo_codigo = 'COT' AND tdo_secuencia < 5;
