-- Company database of Control de Operaciones, one definition for SQLite and PostgreSQL.
-- Line tables whose rows have no natural code carry an item number that the
-- program assigns (highest item of the parent plus one) when it inserts a row.
-- The id of stored documents is assigned the same way.

-- Suite tables: currencies, companies, locations and users

CREATE TABLE IF NOT EXISTS monedas (
    mon_codigo          VARCHAR(4)   NOT NULL,
    mon_descripcion     VARCHAR(60),
    PRIMARY KEY (mon_codigo)
);

CREATE TABLE IF NOT EXISTS monedas_conversion (
    mon_codigo          VARCHAR(4)   NOT NULL,
    mon_codigo_base     VARCHAR(4)   NOT NULL,
    fecha               DATE         NOT NULL,
    mon_tasa            NUMERIC(18,6),
    PRIMARY KEY (mon_codigo, mon_codigo_base, fecha)
);

CREATE TABLE IF NOT EXISTS companias (
    cia_codigo          VARCHAR(4)   NOT NULL,
    cia_descripcion     VARCHAR(100),
    cia_rnc             VARCHAR(20),
    cia_slogan          VARCHAR(200),
    cia_logo            @BLOB@,
    cia_itbis           NUMERIC(18,2),
    cia_secuencia_clt   VARCHAR(1),
    mon_codigo          VARCHAR(4),
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS localidades (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    loc_descripcion     VARCHAR(100),
    loc_direccion       VARCHAR(200),
    loc_telefono        VARCHAR(30),
    loc_fax             VARCHAR(30),
    loc_rnc             VARCHAR(20),
    loc_responsable     VARCHAR(100),
    responsable_puesto  VARCHAR(100),
    loc_logo            @BLOB@,
    loc_ind_ncf         VARCHAR(1),
    PRIMARY KEY (cia_codigo, loc_codigo)
);

CREATE TABLE IF NOT EXISTS tipos_inventario (
    cia_codigo          VARCHAR(4)   NOT NULL,
    tpi_codigo          VARCHAR(4)   NOT NULL,
    tpi_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, tpi_codigo)
);

CREATE TABLE IF NOT EXISTS usuarios (
    usr_codigo              VARCHAR(15)  NOT NULL,
    usr_nombre              VARCHAR(100),
    usr_password            VARCHAR(255),
    usr_estado              VARCHAR(1),
    cia_defecto             VARCHAR(4),
    loc_defecto             VARCHAR(4),
    tpi_defecto             VARCHAR(4),
    usr_ind_administrador   VARCHAR(1),
    usr_crea_cliente        VARCHAR(1),
    usr_modifica_cliente    VARCHAR(1),
    usr_borra_cliente       VARCHAR(1),
    PRIMARY KEY (usr_codigo)
);

CREATE TABLE IF NOT EXISTS usuarios_localidades (
    cia_codigo          VARCHAR(4)   NOT NULL,
    usr_codigo          VARCHAR(15)  NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo, usr_codigo, loc_codigo)
);

CREATE TABLE IF NOT EXISTS usuarios_tipos_documentos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    usr_codigo          VARCHAR(15)  NOT NULL,
    tdo_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo, usr_codigo, tdo_codigo)
);

-- Suite tables: permission profiles

CREATE TABLE IF NOT EXISTS grupos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    mod_codigo          VARCHAR(4)   NOT NULL,
    grp_codigo          VARCHAR(10)  NOT NULL,
    grp_descripcion     VARCHAR(100),
    grp_estado          VARCHAR(1),
    PRIMARY KEY (cia_codigo, mod_codigo, grp_codigo)
);

CREATE TABLE IF NOT EXISTS usuarios_grupo (
    cia_codigo          VARCHAR(4)   NOT NULL,
    mod_codigo          VARCHAR(4)   NOT NULL,
    grp_codigo          VARCHAR(10)  NOT NULL,
    usr_codigo          VARCHAR(15)  NOT NULL,
    PRIMARY KEY (cia_codigo, mod_codigo, grp_codigo, usr_codigo)
);
CREATE INDEX IF NOT EXISTS ix_usuarios_grupo_usuario ON usuarios_grupo (usr_codigo, cia_codigo, mod_codigo);
CREATE INDEX IF NOT EXISTS ix_usuarios_grupo_modulo ON usuarios_grupo (mod_codigo);

CREATE TABLE IF NOT EXISTS accesos_grupo (
    cia_codigo          VARCHAR(4)   NOT NULL,
    mod_codigo          VARCHAR(4)   NOT NULL,
    grp_codigo          VARCHAR(10)  NOT NULL,
    acg_codigo          VARCHAR(30)  NOT NULL,
    acg_descripcion     VARCHAR(100),
    acg_opciones        VARCHAR(1),
    PRIMARY KEY (cia_codigo, mod_codigo, grp_codigo, acg_codigo)
);

-- Suite tables: document types, numbering and module parameters

CREATE TABLE IF NOT EXISTS tipos_documentos (
    cia_codigo              VARCHAR(4)   NOT NULL,
    tdo_codigo              VARCHAR(4)   NOT NULL,
    tdo_descripcion         VARCHAR(100),
    tdo_tipo                VARCHAR(2),
    tdo_estado              VARCHAR(1),
    tdo_debito_credito      VARCHAR(1),
    tdo_secuencia_auto      VARCHAR(1),
    tdo_modificar_fecha     VARCHAR(1),
    tdo_autorizar           VARCHAR(1),
    tdo_afecta_existencia   VARCHAR(1),
    tdo_afecta_cxc          VARCHAR(1),
    tdo_afecta_costo        VARCHAR(1),
    tdo_msg_pie_pagina      VARCHAR(500),
    PRIMARY KEY (cia_codigo, tdo_codigo)
);
CREATE INDEX IF NOT EXISTS ix_tipos_documentos_tipo ON tipos_documentos (cia_codigo, tdo_tipo);

CREATE TABLE IF NOT EXISTS secuencia_documentos_loc (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    tdo_codigo          VARCHAR(4)   NOT NULL,
    tdo_secuencia       INTEGER      NOT NULL DEFAULT 0,
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo)
);

CREATE TABLE IF NOT EXISTS secuencias (
    cia_codigo          VARCHAR(4)   NOT NULL,
    sec_codigo          VARCHAR(10)  NOT NULL,
    sec_ultimo          INTEGER      NOT NULL DEFAULT 0,
    PRIMARY KEY (cia_codigo, sec_codigo)
);

CREATE TABLE IF NOT EXISTS parametro_cia (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4),
    pro_codigo          VARCHAR(10),
    sec_codigo          VARCHAR(10),
    cgr_codigo          VARCHAR(10),
    ven_codigo          VARCHAR(10),
    cob_codigo          VARCHAR(10),
    stc_codigo          VARCHAR(10),
    tcl_codigo          VARCHAR(10),
    cpa_codigo          VARCHAR(10),
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametro_ope (
    cia_codigo          VARCHAR(4)   NOT NULL,
    tdo_codigo_salida   VARCHAR(4),
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametros_fac (
    cia_codigo                  VARCHAR(4)   NOT NULL,
    tdo_prefactura              VARCHAR(4),
    par_clt_codigo              VARCHAR(15),
    par_ven_codigo              VARCHAR(10),
    par_cpa_codigo              VARCHAR(10),
    par_alm_codigo              VARCHAR(4),
    par_transparentar_itbis     VARCHAR(1),
    par_agrupar_ct_linea        VARCHAR(1),
    par_descuento_cotizacion    VARCHAR(1),
    par_itbis_cotizacion        VARCHAR(1),
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametros_inv (
    cia_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametros_cxc (
    cia_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametros_con (
    cia_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametros_cxp (
    cia_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametros_bco (
    cia_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametros_nom (
    cia_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametros_acf (
    cia_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo)
);

CREATE TABLE IF NOT EXISTS parametros_inm (
    cia_codigo          VARCHAR(4)   NOT NULL,
    PRIMARY KEY (cia_codigo)
);

-- Suite tables: articles, warehouses and stock

CREATE TABLE IF NOT EXISTS almacenes (
    cia_codigo          VARCHAR(4)   NOT NULL,
    alm_codigo          VARCHAR(4)   NOT NULL,
    alm_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, alm_codigo)
);

CREATE TABLE IF NOT EXISTS lineas (
    cia_codigo          VARCHAR(4)   NOT NULL,
    lin_codigo          VARCHAR(10)  NOT NULL,
    lin_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, lin_codigo)
);

CREATE TABLE IF NOT EXISTS sublineas (
    cia_codigo                  VARCHAR(4)   NOT NULL,
    lin_codigo                  VARCHAR(10)  NOT NULL,
    sbl_codigo                  VARCHAR(10)  NOT NULL,
    sbl_descripcion             VARCHAR(100),
    sbl_ind_material_servicio   VARCHAR(1),
    PRIMARY KEY (cia_codigo, lin_codigo, sbl_codigo)
);

CREATE TABLE IF NOT EXISTS marcas (
    cia_codigo          VARCHAR(4)   NOT NULL,
    mar_codigo          VARCHAR(10)  NOT NULL,
    mar_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, mar_codigo)
);

CREATE TABLE IF NOT EXISTS modelos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    mar_codigo          VARCHAR(10)  NOT NULL,
    mod_codigo          VARCHAR(10)  NOT NULL,
    mod_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, mar_codigo, mod_codigo)
);

CREATE TABLE IF NOT EXISTS unidades_medidas (
    unm_codigo          VARCHAR(4)   NOT NULL,
    unm_descripcion     VARCHAR(60),
    PRIMARY KEY (unm_codigo)
);

CREATE TABLE IF NOT EXISTS unidades_medidas_conversion (
    unm_codigo          VARCHAR(4)   NOT NULL,
    unm_codigo_base     VARCHAR(4)   NOT NULL,
    unm_cantidad        NUMERIC(18,6),
    PRIMARY KEY (unm_codigo, unm_codigo_base)
);

CREATE TABLE IF NOT EXISTS articulos (
    cia_codigo              VARCHAR(4)   NOT NULL,
    tpi_codigo              VARCHAR(4)   NOT NULL,
    art_codigo              VARCHAR(20)  NOT NULL,
    art_descripcion         VARCHAR(100),
    art_referencia          VARCHAR(50),
    art_estado              VARCHAR(1),
    unm_codigo              VARCHAR(4),
    lin_codigo              VARCHAR(10),
    sbl_codigo              VARCHAR(10),
    mar_codigo              VARCHAR(10),
    art_precio              NUMERIC(18,2),
    art_otro_precio         NUMERIC(18,2),
    art_costo_estandar      NUMERIC(18,4),
    art_porciento_estandar  NUMERIC(18,4),
    art_factor_dimension    NUMERIC(18,6),
    art_largo               NUMERIC(18,4),
    art_ancho               NUMERIC(18,4),
    art_alto                NUMERIC(18,4),
    art_ind_ensamblado      VARCHAR(1),
    art_ind_precio_unm      VARCHAR(1),
    art_ind_impuesto        VARCHAR(1),
    art_ind_generico        VARCHAR(1),
    PRIMARY KEY (cia_codigo, tpi_codigo, art_codigo)
);
CREATE INDEX IF NOT EXISTS ix_articulos_codigo ON articulos (cia_codigo, art_codigo);
CREATE INDEX IF NOT EXISTS ix_articulos_descripcion ON articulos (cia_codigo, art_descripcion);
CREATE INDEX IF NOT EXISTS ix_articulos_sublinea ON articulos (cia_codigo, lin_codigo, sbl_codigo);

CREATE TABLE IF NOT EXISTS unidades_medidas_articulos (
    cia_codigo          VARCHAR(4)    NOT NULL,
    tpi_codigo          VARCHAR(4)    NOT NULL,
    art_codigo          VARCHAR(20)   NOT NULL,
    unm_codigo          VARCHAR(4)    NOT NULL,
    unm_desde           NUMERIC(18,4) NOT NULL DEFAULT 0,
    unm_hasta           NUMERIC(18,4),
    art_precio          NUMERIC(18,2),
    monto_descuento     NUMERIC(18,2),
    PRIMARY KEY (cia_codigo, tpi_codigo, art_codigo, unm_codigo, unm_desde)
);

CREATE TABLE IF NOT EXISTS articulos_ensamblados (
    cia_codigo              VARCHAR(4)   NOT NULL,
    art_codigo              VARCHAR(20)  NOT NULL,
    art_codigo_componente   VARCHAR(20)  NOT NULL,
    art_cantidad            NUMERIC(18,4),
    PRIMARY KEY (cia_codigo, art_codigo, art_codigo_componente)
);

CREATE TABLE IF NOT EXISTS articulos_almacen (
    cia_codigo              VARCHAR(4)   NOT NULL,
    alm_codigo              VARCHAR(4)   NOT NULL,
    tpi_codigo              VARCHAR(4)   NOT NULL,
    art_codigo              VARCHAR(20)  NOT NULL,
    ara_existencia          NUMERIC(18,4) NOT NULL DEFAULT 0,
    ara_existencia_minima   NUMERIC(18,4),
    ara_existencia_maxima   NUMERIC(18,4),
    ara_entradas_transito   NUMERIC(18,4),
    ara_salidas_transito    NUMERIC(18,4),
    ara_costo_estandar      NUMERIC(18,4),
    ara_costo_promedio      NUMERIC(18,4),
    ara_ultimo_costo        NUMERIC(18,4),
    ara_backorder           NUMERIC(18,4),
    PRIMARY KEY (cia_codigo, alm_codigo, tpi_codigo, art_codigo)
);
CREATE INDEX IF NOT EXISTS ix_articulos_almacen_articulo ON articulos_almacen (cia_codigo, art_codigo);

CREATE TABLE IF NOT EXISTS seriales_almacen (
    cia_codigo          VARCHAR(4)   NOT NULL,
    alm_codigo          VARCHAR(4)   NOT NULL,
    tpi_codigo          VARCHAR(4)   NOT NULL,
    art_codigo          VARCHAR(20)  NOT NULL,
    sar_codigo          VARCHAR(30)  NOT NULL,
    ara_existencia      NUMERIC(18,4),
    PRIMARY KEY (cia_codigo, alm_codigo, tpi_codigo, art_codigo, sar_codigo)
);

-- Suite tables: clients and their classifications

CREATE TABLE IF NOT EXISTS provincias_pueblos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    pro_codigo          VARCHAR(10)  NOT NULL,
    pro_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, loc_codigo, pro_codigo)
);
CREATE INDEX IF NOT EXISTS ix_provincias_pueblos_codigo ON provincias_pueblos (cia_codigo, pro_codigo);

CREATE TABLE IF NOT EXISTS sectores (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    pro_codigo          VARCHAR(10)  NOT NULL,
    sec_codigo          VARCHAR(10)  NOT NULL,
    sec_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, loc_codigo, pro_codigo, sec_codigo)
);
CREATE INDEX IF NOT EXISTS ix_sectores_codigo ON sectores (cia_codigo, pro_codigo, sec_codigo);

CREATE TABLE IF NOT EXISTS tipos_clientes (
    cia_codigo          VARCHAR(4)   NOT NULL,
    tcl_codigo          VARCHAR(10)  NOT NULL,
    tcl_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, tcl_codigo)
);

CREATE TABLE IF NOT EXISTS status_clientes (
    cia_codigo                  VARCHAR(4)   NOT NULL,
    stc_codigo                  VARCHAR(10)  NOT NULL,
    stc_descripcion             VARCHAR(100),
    stc_servicio_suspendido     VARCHAR(1),
    PRIMARY KEY (cia_codigo, stc_codigo)
);

CREATE TABLE IF NOT EXISTS clientes_grupos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    cgr_codigo          VARCHAR(10)  NOT NULL,
    cgr_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, cgr_codigo)
);

CREATE TABLE IF NOT EXISTS vendedores (
    cia_codigo          VARCHAR(4)   NOT NULL,
    ven_codigo          VARCHAR(10)  NOT NULL,
    ven_nombre          VARCHAR(100),
    PRIMARY KEY (cia_codigo, ven_codigo)
);

CREATE TABLE IF NOT EXISTS cobradores (
    cia_codigo          VARCHAR(4)   NOT NULL,
    cob_codigo          VARCHAR(10)  NOT NULL,
    cob_nombre          VARCHAR(100),
    PRIMARY KEY (cia_codigo, cob_codigo)
);

CREATE TABLE IF NOT EXISTS condiciones_pago (
    cia_codigo          VARCHAR(4)   NOT NULL,
    cpa_codigo          VARCHAR(10)  NOT NULL,
    cpa_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, cpa_codigo)
);

CREATE TABLE IF NOT EXISTS comprobantes_fiscales (
    cia_codigo          VARCHAR(4)   NOT NULL,
    ncf_codigo          VARCHAR(10)  NOT NULL,
    ncf_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, ncf_codigo)
);

CREATE TABLE IF NOT EXISTS clientes (
    cia_codigo              VARCHAR(4)   NOT NULL,
    clt_codigo              VARCHAR(15)  NOT NULL,
    clt_nombres             VARCHAR(100),
    clt_apellidos           VARCHAR(100),
    clt_apodo               VARCHAR(60),
    clt_referencia          VARCHAR(50),
    clt_razon_social        VARCHAR(150),
    clt_direccion           VARCHAR(200),
    clt_enviar_a            VARCHAR(200),
    clt_descripcion         VARCHAR(200),
    clt_cedula              VARCHAR(20),
    clt_telefono            VARCHAR(30),
    clt_fax                 VARCHAR(30),
    clt_celular             VARCHAR(30),
    clt_rnc                 VARCHAR(20),
    clt_email               VARCHAR(200),
    clt_contacto            VARCHAR(100),
    clt_propietario         VARCHAR(100),
    loc_codigo              VARCHAR(4),
    pro_codigo              VARCHAR(10),
    sec_codigo              VARCHAR(10),
    tcl_codigo              VARCHAR(10),
    ven_codigo              VARCHAR(10),
    cob_codigo              VARCHAR(10),
    cgr_codigo              VARCHAR(10),
    clt_agrupado_por        VARCHAR(15),
    cpa_codigo              VARCHAR(10),
    stc_codigo              VARCHAR(10),
    clt_limite_credito      NUMERIC(18,2),
    clt_balance             NUMERIC(18,2),
    clt_estado_civil        VARCHAR(20),
    clt_sexo                VARCHAR(20),
    clt_paga_itbis          VARCHAR(1),
    clt_fecha_ingreso       DATE,
    clt_fecha_nacimiento    DATE,
    ref_codigo              VARCHAR(10),
    ref_monto_pagar         NUMERIC(18,2),
    clt_descuento           NUMERIC(18,2),
    clt_dias_descuento      INTEGER,
    clt_cs_cheque_devuelto  VARCHAR(1),
    clt_dias_facturar       INTEGER,
    clt_cantidad_facturas   INTEGER,
    ncf_codigo              VARCHAR(10),
    cat_codigo              VARCHAR(20),
    clt_estado              VARCHAR(1),
    id                      INTEGER,
    PRIMARY KEY (cia_codigo, clt_codigo)
);
CREATE INDEX IF NOT EXISTS ix_clientes_nombres ON clientes (cia_codigo, clt_nombres);
CREATE INDEX IF NOT EXISTS ix_clientes_estado ON clientes (cia_codigo, clt_estado);
CREATE INDEX IF NOT EXISTS ix_clientes_telefono ON clientes (cia_codigo, clt_telefono);
CREATE INDEX IF NOT EXISTS ix_clientes_rnc ON clientes (cia_codigo, clt_rnc);
CREATE INDEX IF NOT EXISTS ix_clientes_cedula ON clientes (cia_codigo, clt_cedula);
CREATE INDEX IF NOT EXISTS ix_clientes_grupo ON clientes (cia_codigo, cgr_codigo);

CREATE TABLE IF NOT EXISTS template_cliente (
    cia_codigo          VARCHAR(4)   NOT NULL,
    clt_codigo          VARCHAR(15)  NOT NULL,
    id                  INTEGER      NOT NULL,
    documento           @BLOB@,
    nombre_documento    VARCHAR(500),
    PRIMARY KEY (cia_codigo, clt_codigo, id)
);

-- Suite tables: billing, receivables, pre-invoices and inventory transactions

CREATE TABLE IF NOT EXISTS facturas (
    cia_codigo              VARCHAR(4)   NOT NULL,
    loc_codigo              VARCHAR(4)   NOT NULL,
    tdo_codigo              VARCHAR(4)   NOT NULL,
    fac_codigo              INTEGER      NOT NULL,
    fac_fecha               DATE,
    clt_codigo              VARCHAR(15),
    fac_neto                NUMERIC(18,2),
    fac_estado              VARCHAR(1),
    fac_orden               TEXT,
    fac_orden_delimitada    VARCHAR(500),
    tri_referencia          VARCHAR(50),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, fac_codigo)
);
CREATE INDEX IF NOT EXISTS ix_facturas_fecha ON facturas (cia_codigo, loc_codigo, fac_fecha);
CREATE INDEX IF NOT EXISTS ix_facturas_cliente ON facturas (cia_codigo, loc_codigo, clt_codigo);

CREATE TABLE IF NOT EXISTS facturas_detalle (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    tdo_codigo          VARCHAR(4)   NOT NULL,
    fac_codigo          INTEGER      NOT NULL,
    dfa_item            INTEGER      NOT NULL,
    tpi_codigo          VARCHAR(4),
    art_codigo          VARCHAR(20),
    dfa_cantidad        NUMERIC(18,4),
    unm_codigo          VARCHAR(4),
    dfa_precio          NUMERIC(18,4),
    dfa_subtotal        NUMERIC(18,2),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, dfa_item)
);

CREATE TABLE IF NOT EXISTS transacciones_cxc (
    cia_codigo              VARCHAR(4)   NOT NULL,
    loc_codigo              VARCHAR(4)   NOT NULL,
    tdo_codigo              VARCHAR(4)   NOT NULL,
    cxc_codigo              INTEGER      NOT NULL,
    clt_codigo              VARCHAR(15),
    cxc_fecha               DATE,
    cxc_fecha_vence         DATE,
    cxc_monto_original      NUMERIC(18,2),
    cxc_balance             NUMERIC(18,2),
    cxc_estado              VARCHAR(1),
    cxc_referencia          VARCHAR(500),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo)
);
CREATE INDEX IF NOT EXISTS ix_transacciones_cxc_cliente ON transacciones_cxc (cia_codigo, loc_codigo, clt_codigo);
CREATE INDEX IF NOT EXISTS ix_transacciones_cxc_referencia ON transacciones_cxc (cia_codigo, loc_codigo, cxc_referencia);

CREATE TABLE IF NOT EXISTS transacciones_cxc_detalle (
    cia_codigo              VARCHAR(4)   NOT NULL,
    loc_codigo              VARCHAR(4)   NOT NULL,
    tdo_codigo              VARCHAR(4)   NOT NULL,
    cxc_codigo              INTEGER      NOT NULL,
    tdo_codigo_referencia   VARCHAR(4)   NOT NULL,
    cxc_codigo_referencia   INTEGER      NOT NULL,
    dcc_monto               NUMERIC(18,2),
    dcc_descuento           NUMERIC(18,2),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, tdo_codigo_referencia, cxc_codigo_referencia)
);
CREATE INDEX IF NOT EXISTS ix_transacciones_cxc_det_ref ON transacciones_cxc_detalle (cia_codigo, loc_codigo, tdo_codigo_referencia, cxc_codigo_referencia);

CREATE TABLE IF NOT EXISTS prefacturas (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    tdo_codigo          VARCHAR(4)   NOT NULL,
    prf_codigo          INTEGER      NOT NULL,
    prf_fecha           DATE,
    prf_concepto        VARCHAR(200),
    prf_orden           VARCHAR(50),
    clt_codigo          VARCHAR(15),
    nombre_cliente      VARCHAR(200),
    cpa_codigo          VARCHAR(10),
    ven_codigo          VARCHAR(10),
    alm_codigo          VARCHAR(4),
    prf_bruto           NUMERIC(18,2),
    prf_descuento       NUMERIC(18,2),
    prf_subtotal        NUMERIC(18,2),
    prf_impuesto        NUMERIC(18,2),
    prf_neto            NUMERIC(18,2),
    prf_costo           NUMERIC(18,2),
    mon_codigo          VARCHAR(4),
    mon_tasa            NUMERIC(18,6),
    prf_estado          VARCHAR(1),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, prf_codigo)
);

CREATE TABLE IF NOT EXISTS prefacturas_detalle (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    tdo_codigo          VARCHAR(4)   NOT NULL,
    prf_codigo          INTEGER      NOT NULL,
    dpf_item            INTEGER      NOT NULL,
    dpf_fecha           DATE,
    alm_codigo          VARCHAR(4),
    tpi_codigo          VARCHAR(4),
    art_codigo          VARCHAR(20),
    unm_codigo          VARCHAR(4),
    dpf_cantidad        NUMERIC(18,4),
    dpf_precio          NUMERIC(18,4),
    dpf_precio_itbis    NUMERIC(18,4),
    dpf_bruto           NUMERIC(18,2),
    dpf_descuento       NUMERIC(18,2),
    dpf_subtotal        NUMERIC(18,2),
    dpf_impuesto        NUMERIC(18,2),
    dpf_neto            NUMERIC(18,2),
    dpf_costo_unitario  NUMERIC(18,4),
    dpf_costo_total     NUMERIC(18,2),
    dpf_estado          VARCHAR(1),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, prf_codigo, dpf_item)
);

CREATE TABLE IF NOT EXISTS transacciones_inv (
    cia_codigo              VARCHAR(4)   NOT NULL,
    loc_codigo              VARCHAR(4)   NOT NULL,
    tdo_codigo              VARCHAR(4)   NOT NULL,
    tri_codigo              INTEGER      NOT NULL,
    tri_fecha               DATE,
    tri_referencia          VARCHAR(100),
    tri_concepto            VARCHAR(200),
    alm_codigo              VARCHAR(4),
    tri_estado              VARCHAR(1),
    mon_codigo              VARCHAR(4),
    mon_tasa                NUMERIC(18,6),
    tri_costo_bruto         NUMERIC(18,2),
    tri_costo_neto          NUMERIC(18,2),
    tri_total_descuento     NUMERIC(18,2),
    tri_total_itbis         NUMERIC(18,2),
    tri_ind_autorizada      VARCHAR(1),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, tri_codigo)
);
CREATE INDEX IF NOT EXISTS ix_transacciones_inv_fecha ON transacciones_inv (cia_codigo, loc_codigo, tri_fecha);

CREATE TABLE IF NOT EXISTS transacciones_inv_detalle (
    cia_codigo              VARCHAR(4)   NOT NULL,
    loc_codigo              VARCHAR(4)   NOT NULL,
    tdo_codigo              VARCHAR(4)   NOT NULL,
    tri_codigo              INTEGER      NOT NULL,
    dti_item                INTEGER      NOT NULL,
    dti_fecha               DATE,
    alm_codigo              VARCHAR(4),
    tpi_codigo              VARCHAR(4),
    art_codigo              VARCHAR(20),
    sar_codigo              VARCHAR(30),
    mtr_codigo              VARCHAR(10),
    unm_codigo              VARCHAR(4),
    dti_cantidad            NUMERIC(18,4),
    dti_costo_unitario      NUMERIC(18,4),
    dti_costo_total         NUMERIC(18,2),
    dti_monto_descuento     NUMERIC(18,2),
    dti_monto_itbis         NUMERIC(18,2),
    dti_costo_neto          NUMERIC(18,2),
    dti_estado              VARCHAR(1),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, tri_codigo, dti_item)
);
CREATE INDEX IF NOT EXISTS ix_transacciones_inv_det_articulo ON transacciones_inv_detalle (cia_codigo, art_codigo);

-- Suite tables: quotations

CREATE TABLE IF NOT EXISTS cotizacion_concepto (
    cia_codigo          VARCHAR(4)   NOT NULL,
    coc_codigo          VARCHAR(10)  NOT NULL,
    coc_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, coc_codigo)
);

CREATE TABLE IF NOT EXISTS cotizaciones (
    cia_codigo              VARCHAR(4)   NOT NULL,
    loc_codigo              VARCHAR(4)   NOT NULL,
    tdo_codigo              VARCHAR(4)   NOT NULL,
    cot_codigo              INTEGER      NOT NULL,
    cot_fecha               DATE,
    clt_codigo              VARCHAR(15),
    clt_nombres             VARCHAR(200),
    clt_direccion           VARCHAR(200),
    clt_telefono            VARCHAR(30),
    clt_contacto            VARCHAR(100),
    ven_codigo              VARCHAR(10),
    ven_codigo_asesor       VARCHAR(10),
    ven_codigo_referido     VARCHAR(10),
    cpa_codigo              VARCHAR(10),
    alm_codigo              VARCHAR(4),
    coc_codigo              VARCHAR(10),
    cot_concepto            TEXT,
    cot_bruto               NUMERIC(18,4),
    cot_porciento_descuento NUMERIC(18,4),
    cot_monto_descuento     NUMERIC(18,4),
    cot_subtotal            NUMERIC(18,4),
    cot_impuesto            NUMERIC(18,4),
    cot_neto                NUMERIC(18,4),
    cot_costo_total         NUMERIC(18,4),
    mon_codigo              VARCHAR(4),
    mon_tasa                NUMERIC(18,6),
    cot_tipo_precio         VARCHAR(1),
    cot_ind_cerrada         VARCHAR(1),
    cot_estado              VARCHAR(1),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cot_codigo)
);
CREATE INDEX IF NOT EXISTS ix_cotizaciones_fecha ON cotizaciones (cia_codigo, loc_codigo, cot_fecha);
CREATE INDEX IF NOT EXISTS ix_cotizaciones_cliente ON cotizaciones (cia_codigo, clt_codigo);

CREATE TABLE IF NOT EXISTS cotizaciones_detalle (
    cia_codigo              VARCHAR(4)   NOT NULL,
    loc_codigo              VARCHAR(4)   NOT NULL,
    tdo_codigo              VARCHAR(4)   NOT NULL,
    cot_codigo              INTEGER      NOT NULL,
    dco_item                INTEGER      NOT NULL,
    dco_fecha               DATE,
    alm_codigo              VARCHAR(4),
    tpi_codigo              VARCHAR(4),
    art_codigo              VARCHAR(20),
    art_descripcion         VARCHAR(100),
    lin_codigo              VARCHAR(10),
    sbl_codigo              VARCHAR(10),
    unm_codigo              VARCHAR(4),
    dco_cantidad_articulo   NUMERIC(18,4),
    dco_largo               NUMERIC(18,4),
    dco_ancho               NUMERIC(18,4),
    dco_cantidad_pies       NUMERIC(18,4),
    dco_cantidad            NUMERIC(18,4),
    dco_precio_itbis        NUMERIC(18,4),
    dco_precio              NUMERIC(18,4),
    dco_bruto               NUMERIC(18,4),
    dco_porciento_descuento NUMERIC(18,4),
    dco_monto_descuento     NUMERIC(18,4),
    dco_subtotal            NUMERIC(18,4),
    dco_impuesto            NUMERIC(18,4),
    dco_neto                NUMERIC(18,4),
    dco_costo_unitario      NUMERIC(18,4),
    dco_costo_total         NUMERIC(18,4),
    dco_comentario          VARCHAR(500),
    dco_estado              VARCHAR(1),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, dco_item)
);

CREATE TABLE IF NOT EXISTS documento_cotizacion (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    tdo_codigo          VARCHAR(4)   NOT NULL,
    cot_codigo          INTEGER      NOT NULL,
    id                  INTEGER      NOT NULL,
    documento           @BLOB@,
    nombre_documento    VARCHAR(500),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, id)
);

-- Suite tables: material requisitions

CREATE TABLE IF NOT EXISTS requisicion_mercancia (
    cia_codigo                  VARCHAR(4)   NOT NULL,
    loc_codigo                  VARCHAR(4)   NOT NULL,
    tdo_codigo                  VARCHAR(4)   NOT NULL,
    rem_codigo                  INTEGER      NOT NULL,
    tdo_codigo_servicio         VARCHAR(4),
    numero_solicitud_servicio   INTEGER,
    rem_fecha                   DATE,
    rem_concepto                VARCHAR(200),
    alm_codigo                  VARCHAR(4),
    rem_costo_bruto             NUMERIC(18,2),
    rem_itbis                   NUMERIC(18,2),
    rem_costo_neto              NUMERIC(18,2),
    rem_estado                  VARCHAR(1),
    rem_ind_autorizada          VARCHAR(1),
    codigo_proyecto             INTEGER,
    codigo_cliente              VARCHAR(20),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, rem_codigo)
);
CREATE INDEX IF NOT EXISTS ix_requisicion_mercancia_fecha ON requisicion_mercancia (cia_codigo, loc_codigo, rem_fecha);
CREATE INDEX IF NOT EXISTS ix_requisicion_mercancia_estado ON requisicion_mercancia (cia_codigo, loc_codigo, rem_estado);

CREATE TABLE IF NOT EXISTS requisicion_mercancia_detalle (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    tdo_codigo          VARCHAR(4)   NOT NULL,
    rem_codigo          INTEGER      NOT NULL,
    rmd_item            INTEGER      NOT NULL,
    rmd_fecha           DATE,
    alm_codigo          VARCHAR(4),
    tpi_codigo          VARCHAR(4),
    art_codigo          VARCHAR(20),
    art_descripcion     VARCHAR(100),
    art_referencia      VARCHAR(50),
    rmd_cantidad        NUMERIC(18,4),
    rmd_costo_unitario  NUMERIC(18,4),
    rmd_costo_bruto     NUMERIC(18,2),
    rmd_itbis           NUMERIC(18,2),
    rmd_costo_neto      NUMERIC(18,2),
    rmd_estado          VARCHAR(1),
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, rem_codigo, rmd_item)
);
CREATE INDEX IF NOT EXISTS ix_requisicion_det_articulo ON requisicion_mercancia_detalle (cia_codigo, art_codigo);

-- Suite tables: further lookup lists

CREATE TABLE IF NOT EXISTS hojas_costos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    hco_codigo          VARCHAR(10)  NOT NULL,
    hco_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, hco_codigo)
);

CREATE TABLE IF NOT EXISTS caja (
    cia_codigo          VARCHAR(4)   NOT NULL,
    caj_codigo          VARCHAR(10)  NOT NULL,
    caj_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, caj_codigo)
);

CREATE TABLE IF NOT EXISTS oficial_cobro (
    cia_codigo          VARCHAR(4)   NOT NULL,
    ofc_codigo          VARCHAR(10)  NOT NULL,
    ofc_nombre          VARCHAR(100),
    PRIMARY KEY (cia_codigo, ofc_codigo)
);

CREATE TABLE IF NOT EXISTS clasificacion_costos_gastos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    ccg_codigo          VARCHAR(10)  NOT NULL,
    ccg_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, ccg_codigo)
);

CREATE TABLE IF NOT EXISTS indicadores_financieros (
    cia_codigo          VARCHAR(4)   NOT NULL,
    ifi_codigo          VARCHAR(10)  NOT NULL,
    ifi_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, ifi_codigo)
);

CREATE TABLE IF NOT EXISTS activos_fijos_grupos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    afg_codigo          VARCHAR(10)  NOT NULL,
    afg_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, afg_codigo)
);

CREATE TABLE IF NOT EXISTS activos_fijos_subgrupos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    afg_codigo          VARCHAR(10)  NOT NULL,
    afs_codigo          VARCHAR(10)  NOT NULL,
    afs_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, afg_codigo, afs_codigo)
);

CREATE TABLE IF NOT EXISTS activos_fijos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    acf_codigo          VARCHAR(20)  NOT NULL,
    acf_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, acf_codigo)
);

CREATE TABLE IF NOT EXISTS categorias_activos_fijos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    caf_codigo          VARCHAR(10)  NOT NULL,
    caf_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, caf_codigo)
);

CREATE TABLE IF NOT EXISTS conceptos_debitos_creditos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    cdc_codigo          VARCHAR(10)  NOT NULL,
    cdc_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, cdc_codigo)
);

CREATE TABLE IF NOT EXISTS proyectos_clientes (
    cia_codigo          VARCHAR(4)   NOT NULL,
    pcl_codigo          VARCHAR(10)  NOT NULL,
    pcl_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, pcl_codigo)
);

CREATE TABLE IF NOT EXISTS inmuebles (
    cia_codigo          VARCHAR(4)   NOT NULL,
    inm_codigo          VARCHAR(10)  NOT NULL,
    inm_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, inm_codigo)
);

CREATE TABLE IF NOT EXISTS elementos_garantias (
    cia_codigo          VARCHAR(4)   NOT NULL,
    elg_codigo          VARCHAR(10)  NOT NULL,
    elg_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, elg_codigo)
);

CREATE TABLE IF NOT EXISTS formas_pago (
    cia_codigo          VARCHAR(4)   NOT NULL,
    fpa_codigo          VARCHAR(10)  NOT NULL,
    fpa_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, fpa_codigo)
);

CREATE TABLE IF NOT EXISTS suplidores (
    cia_codigo          VARCHAR(4)   NOT NULL,
    sup_codigo          VARCHAR(15)  NOT NULL,
    sup_nombre          VARCHAR(100),
    PRIMARY KEY (cia_codigo, sup_codigo)
);

CREATE TABLE IF NOT EXISTS tipos_suplidores (
    cia_codigo          VARCHAR(4)   NOT NULL,
    tsu_codigo          VARCHAR(10)  NOT NULL,
    tsu_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, tsu_codigo)
);

CREATE TABLE IF NOT EXISTS bancos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    ban_codigo          VARCHAR(10)  NOT NULL,
    ban_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, ban_codigo)
);

CREATE TABLE IF NOT EXISTS bancos_cuentas (
    cia_codigo          VARCHAR(4)   NOT NULL,
    ban_codigo          VARCHAR(10)  NOT NULL,
    cta_numero          VARCHAR(30)  NOT NULL,
    cta_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, ban_codigo, cta_numero)
);

CREATE TABLE IF NOT EXISTS codigos_diario (
    cia_codigo          VARCHAR(4)   NOT NULL,
    cdi_codigo          VARCHAR(10)  NOT NULL,
    cdi_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, cdi_codigo)
);

CREATE TABLE IF NOT EXISTS catalogo_cuentas (
    cia_codigo          VARCHAR(4)   NOT NULL,
    cat_codigo          VARCHAR(20)  NOT NULL,
    cat_descripcion     VARCHAR(100),
    cat_tipo            VARCHAR(1),
    PRIMARY KEY (cia_codigo, cat_codigo)
);

CREATE TABLE IF NOT EXISTS centros_costos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    cco_codigo          VARCHAR(10)  NOT NULL,
    cco_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, cco_codigo)
);

CREATE TABLE IF NOT EXISTS tipos_transacciones (
    cia_codigo          VARCHAR(4)   NOT NULL,
    ttr_codigo          VARCHAR(10)  NOT NULL,
    ttr_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, ttr_codigo)
);

CREATE TABLE IF NOT EXISTS tipos_nominas (
    cia_codigo          VARCHAR(4)   NOT NULL,
    tno_codigo          VARCHAR(10)  NOT NULL,
    tno_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, tno_codigo)
);

CREATE TABLE IF NOT EXISTS areas (
    cia_codigo          VARCHAR(4)   NOT NULL,
    are_codigo          VARCHAR(10)  NOT NULL,
    are_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, are_codigo)
);

CREATE TABLE IF NOT EXISTS departamentos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    are_codigo          VARCHAR(10)  NOT NULL,
    dep_codigo          VARCHAR(10)  NOT NULL,
    dep_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, are_codigo, dep_codigo)
);

CREATE TABLE IF NOT EXISTS posiciones (
    cia_codigo          VARCHAR(4)   NOT NULL,
    pos_codigo          VARCHAR(10)  NOT NULL,
    pos_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, pos_codigo)
);

CREATE TABLE IF NOT EXISTS empleados (
    cia_codigo          VARCHAR(4)   NOT NULL,
    emp_codigo          VARCHAR(15)  NOT NULL,
    emp_nombres         VARCHAR(100),
    emp_apellidos       VARCHAR(100),
    PRIMARY KEY (cia_codigo, emp_codigo)
);

CREATE TABLE IF NOT EXISTS acciones_personal_tipos (
    cia_codigo          VARCHAR(4)   NOT NULL,
    apt_codigo          VARCHAR(10)  NOT NULL,
    apt_descripcion     VARCHAR(100),
    PRIMARY KEY (cia_codigo, apt_codigo)
);

-- Module tables: resources, phases, activities, other costs and statuses

CREATE TABLE IF NOT EXISTS tipo_recurso (
    codigo_compania         VARCHAR(4)   NOT NULL,
    codigo_tipo_recurso     INTEGER      NOT NULL,
    descripcion             VARCHAR(100),
    estado                  VARCHAR(1),
    PRIMARY KEY (codigo_compania, codigo_tipo_recurso)
);

CREATE TABLE IF NOT EXISTS recurso (
    codigo_compania         VARCHAR(4)   NOT NULL,
    codigo_recurso          INTEGER      NOT NULL,
    codigo_tipo_recurso     INTEGER,
    descripcion             VARCHAR(100),
    referencia              VARCHAR(20),
    comentario              VARCHAR(100),
    disponible              VARCHAR(1),
    estado                  VARCHAR(1),
    codigo_usuario          VARCHAR(20),
    costo_labor_directa     NUMERIC(15,2),
    PRIMARY KEY (codigo_compania, codigo_recurso)
);
CREATE INDEX IF NOT EXISTS ix_recurso_usuario ON recurso (codigo_compania, codigo_usuario);
CREATE INDEX IF NOT EXISTS ix_recurso_descripcion ON recurso (codigo_compania, descripcion);

CREATE TABLE IF NOT EXISTS fase (
    codigo_compania         VARCHAR(4)   NOT NULL,
    codigo_fase             INTEGER      NOT NULL,
    descripcion             VARCHAR(100),
    referencia              VARCHAR(20),
    estado                  VARCHAR(1),
    comentario              VARCHAR(200),
    facturable              VARCHAR(1),
    codigo_recurso          INTEGER,
    codigo_almacen          VARCHAR(4),
    enviar_email            VARCHAR(1),
    ind_requiere_material   VARCHAR(1),
    PRIMARY KEY (codigo_compania, codigo_fase)
);

CREATE TABLE IF NOT EXISTS actividad (
    codigo_compania         VARCHAR(4)   NOT NULL,
    codigo_actividad        INTEGER      NOT NULL,
    descripcion             VARCHAR(100),
    comentario              VARCHAR(200),
    estado                  VARCHAR(1),
    PRIMARY KEY (codigo_compania, codigo_actividad)
);

CREATE TABLE IF NOT EXISTS otro_costo_gasto (
    codigo_compania             VARCHAR(4)   NOT NULL,
    codigo_otro_costo_gasto     INTEGER      NOT NULL,
    descripcion                 VARCHAR(100),
    comentario                  VARCHAR(200),
    estado                      VARCHAR(1),
    PRIMARY KEY (codigo_compania, codigo_otro_costo_gasto)
);

CREATE TABLE IF NOT EXISTS status_fase (
    codigo_compania         VARCHAR(4)   NOT NULL,
    codigo_status_fase      INTEGER      NOT NULL,
    descripcion             VARCHAR(100),
    enviar_email            VARCHAR(1),
    comentario              VARCHAR(200),
    estado                  VARCHAR(1),
    PRIMARY KEY (codigo_compania, codigo_status_fase)
);

CREATE TABLE IF NOT EXISTS status_projecto (
    codigo_compania         VARCHAR(4)   NOT NULL,
    codigo_status_projecto  INTEGER      NOT NULL,
    descripcion             VARCHAR(100),
    comentario              VARCHAR(200),
    descripcion_proceso     VARCHAR(100),
    estado                  VARCHAR(1),
    PRIMARY KEY (codigo_compania, codigo_status_projecto)
);

CREATE TABLE IF NOT EXISTS status_servicio (
    codigo_compania         VARCHAR(4)   NOT NULL,
    codigo_status_servicio  INTEGER      NOT NULL,
    descripcion             VARCHAR(100),
    comentario              VARCHAR(200),
    descripcion_proceso     VARCHAR(100),
    estado                  VARCHAR(1),
    PRIMARY KEY (codigo_compania, codigo_status_servicio)
);

-- Module tables: project types and their phase templates

CREATE TABLE IF NOT EXISTS tipo_projecto (
    codigo_compania         VARCHAR(4)   NOT NULL,
    codigo_tipo_projecto    INTEGER      NOT NULL,
    descripcion             VARCHAR(100),
    comentario              VARCHAR(100),
    estado                  VARCHAR(1),
    codigo_almacen          VARCHAR(4),
    PRIMARY KEY (codigo_compania, codigo_tipo_projecto)
);

CREATE TABLE IF NOT EXISTS tipo_projecto_fase (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_tipo_projecto        INTEGER       NOT NULL,
    codigo_fase                 INTEGER       NOT NULL,
    cantidad_estimada           NUMERIC(18,2),
    codigo_unidad_medida        VARCHAR(4),
    costo_unitario_estimado     NUMERIC(18,2),
    costo_total_estimado        NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_tipo_projecto, codigo_fase)
);

CREATE TABLE IF NOT EXISTS tipo_projecto_fase_actividad (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_tipo_projecto        INTEGER       NOT NULL,
    codigo_fase                 INTEGER       NOT NULL,
    codigo_actividad            INTEGER       NOT NULL,
    cantidad_estimada           NUMERIC(18,2),
    codigo_unidad_medida        VARCHAR(4),
    costo_unitario_estimado     NUMERIC(18,2),
    costo_total_estimado        NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_tipo_projecto, codigo_fase, codigo_actividad)
);

CREATE TABLE IF NOT EXISTS tipo_projecto_fase_otro_costo_gasto (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_tipo_projecto        INTEGER       NOT NULL,
    codigo_fase                 INTEGER       NOT NULL,
    codigo_otro_costo_gasto     INTEGER       NOT NULL,
    cantidad_estimada           NUMERIC(18,2),
    codigo_unidad_medida        VARCHAR(4),
    costo_unitario_estimado     NUMERIC(18,2),
    costo_total_estimado        NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_tipo_projecto, codigo_fase, codigo_otro_costo_gasto)
);

-- Module tables: projects and their phases

CREATE TABLE IF NOT EXISTS projecto (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_proyecto             INTEGER       NOT NULL,
    descripcion                 VARCHAR(200),
    fecha_inicio_estimada       DATE,
    hora_inicio_estimada        VARCHAR(10),
    fecha_fin_estimada          DATE,
    hora_fin_estimada           VARCHAR(10),
    fecha_inicio                DATE,
    hora_inicio                 VARCHAR(10),
    fecha_fin                   DATE,
    hora_fin                    VARCHAR(10),
    codigo_cliente              VARCHAR(20),
    codigo_recurso              INTEGER,
    codigo_recurso_tecnico      INTEGER,
    codigo_tipo_proyecto        INTEGER,
    codigo_status_projecto      INTEGER,
    estado                      VARCHAR(10),
    cantidad_estimada           NUMERIC(18,2),
    codigo_unidad_medida        VARCHAR(4),
    costo_estimado              NUMERIC(18,2),
    codigo_moneda               VARCHAR(4),
    codigo_tipo_documento       VARCHAR(4),
    numero_documento            INTEGER,
    comentario_ventas           TEXT,
    observacion                 TEXT,
    email                       VARCHAR(200),
    fecha_fin_garantia          DATE,
    precio_venta                NUMERIC(18,2),
    codigo_secuencia_operacion  INTEGER,
    costo_ejecutado             NUMERIC(18,2),
    cantidad_ejecutada          NUMERIC(18,2),
    diferencia_costo            NUMERIC(18,2),
    diferencia_cantidad         NUMERIC(18,2),
    cantidad_a_ejecutar         NUMERIC(18,2),
    costo_a_ejecutar            NUMERIC(18,2),
    mon_codigo                  VARCHAR(4),
    mon_tasa                    NUMERIC(18,6),
    referencia                  VARCHAR(50),
    perfil                      TEXT,
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_proyecto)
);
CREATE INDEX IF NOT EXISTS ix_projecto_cliente ON projecto (codigo_compania, codigo_cliente);
CREATE INDEX IF NOT EXISTS ix_projecto_status ON projecto (codigo_compania, codigo_status_projecto);
CREATE INDEX IF NOT EXISTS ix_projecto_fecha_inicio ON projecto (codigo_compania, codigo_localidad, fecha_inicio_estimada);
CREATE INDEX IF NOT EXISTS ix_projecto_cotizacion ON projecto (codigo_compania, codigo_localidad, codigo_tipo_documento, numero_documento);
CREATE INDEX IF NOT EXISTS ix_projecto_descripcion ON projecto (codigo_compania, descripcion);

CREATE TABLE IF NOT EXISTS projecto_fase (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_projecto             INTEGER       NOT NULL,
    codigo_fase                 INTEGER       NOT NULL,
    codigo_recurso              INTEGER,
    fecha_inicio_estimada       DATE,
    hora_inicio_estimada        VARCHAR(10),
    fecha_fin_estimada          DATE,
    hora_fin_estimada           VARCHAR(10),
    fecha_inicio                DATE,
    hora_inicio                 VARCHAR(10),
    fecha_fin                   DATE,
    hora_fin                    VARCHAR(10),
    fecha_detenido              DATE,
    hora_detenido               VARCHAR(10),
    cantidad_hora_detenido      NUMERIC(18,4),
    codigo_status_fase          INTEGER,
    facturable                  VARCHAR(1),
    cantidad_estimada           NUMERIC(18,2),
    codigo_unidad_medida        VARCHAR(4),
    costo_estimado              NUMERIC(18,2),
    cantidad_ejecutada          NUMERIC(18,2),
    comentario                  VARCHAR(100),
    estado                      VARCHAR(1),
    codigo_secuencia_operacion  INTEGER,
    costo_ejecutado             NUMERIC(18,2),
    diferencia_costo            NUMERIC(18,2),
    diferencia_cantidad         NUMERIC(18,2),
    cantidad_a_ejecutar         NUMERIC(18,2),
    costo_unitario_a_ajecutar   NUMERIC(18,2),
    costo_a_ejecutar            NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase)
);
-- The phase board reads a location's phases by planned start date in the order it lists them.
CREATE INDEX IF NOT EXISTS ix_projecto_fase_tablero ON projecto_fase (codigo_compania, codigo_localidad, fecha_inicio_estimada, codigo_projecto, hora_inicio_estimada);
CREATE INDEX IF NOT EXISTS ix_projecto_fase_status ON projecto_fase (codigo_compania, codigo_status_fase);
CREATE INDEX IF NOT EXISTS ix_projecto_fase_recurso ON projecto_fase (codigo_compania, codigo_recurso);

CREATE TABLE IF NOT EXISTS projecto_fase_actividad (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_projecto             INTEGER       NOT NULL,
    codigo_fase                 INTEGER       NOT NULL,
    codigo_actividad            INTEGER       NOT NULL,
    cantidad_estimada           NUMERIC(18,2),
    codigo_unidad_medida        VARCHAR(4),
    costo_unitario              NUMERIC(18,2),
    costo_estimado              NUMERIC(18,2),
    codigo_recurso              INTEGER,
    fecha_inicio_estimada       DATE,
    hora_inicio_estimada        VARCHAR(10),
    fecha_fin_estimada          DATE,
    hora_fin_estimada           VARCHAR(10),
    fecha_inicio                DATE,
    hora_inicio                 VARCHAR(10),
    fecha_fin                   DATE,
    hora_fin                    VARCHAR(10),
    comentario                  VARCHAR(100),
    estado                      VARCHAR(1),
    cantidad_ejecutada          NUMERIC(18,2),
    costo_ejecutado             NUMERIC(18,2),
    diferencia_cantidad         NUMERIC(18,2),
    diferencia_costo            NUMERIC(18,2),
    cantidad_a_ejecutar         NUMERIC(18,2),
    costo_a_ejecutar            NUMERIC(18,2),
    costo_unitario_a_ejecutar   NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, codigo_actividad)
);

CREATE TABLE IF NOT EXISTS projecto_fase_material (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_projecto             INTEGER       NOT NULL,
    codigo_fase                 INTEGER       NOT NULL,
    item                        INTEGER       NOT NULL,
    codigo_tipo_inventario      VARCHAR(4),
    codigo_articulo             VARCHAR(20),
    codigo_unidad_medida        VARCHAR(4),
    cantidad_dimension          NUMERIC(18,4),
    largo                       NUMERIC(18,4),
    ancho                       NUMERIC(18,4),
    alto                        NUMERIC(18,4),
    factor_dimension            NUMERIC(18,6),
    cantidad_estimada           NUMERIC(18,2),
    costo_unitario              NUMERIC(18,2),
    costo_estimado              NUMERIC(18,2),
    costo_total_estimado        NUMERIC(18,2),
    precio_venta                NUMERIC(18,4),
    cantidad_desperdiciada      NUMERIC(18,4),
    cantidad_danada             NUMERIC(18,4),
    estado                      VARCHAR(1),
    cantidad_ejecutada          NUMERIC(18,2),
    costo_ejecutado             NUMERIC(18,2),
    diferencia_cantidad         NUMERIC(18,2),
    diferencia_costo            NUMERIC(18,2),
    cantidad_a_ejecutar         NUMERIC(18,2),
    costo_a_ejecutar            NUMERIC(18,2),
    costo_unitario_a_ejecutar   NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, item)
);
CREATE INDEX IF NOT EXISTS ix_projecto_fase_material_articulo ON projecto_fase_material (codigo_compania, codigo_articulo);

CREATE TABLE IF NOT EXISTS projecto_fase_servicio (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_projecto             INTEGER       NOT NULL,
    codigo_fase                 INTEGER       NOT NULL,
    item                        INTEGER       NOT NULL,
    codigo_tipo_inventario      VARCHAR(4),
    codigo_articulo             VARCHAR(20),
    codigo_unidad_medida        VARCHAR(4),
    cantidad_estimada           NUMERIC(18,2),
    costo_unitario_estimado     NUMERIC(18,2),
    costo_total_estimado        NUMERIC(18,2),
    cantidad_ejecutada          NUMERIC(18,2),
    costo_unitario_ejecutado    NUMERIC(18,2),
    costo_total_ejecutado       NUMERIC(18,2),
    cantidad_a_ejecutar         NUMERIC(18,2),
    costo_unitario_a_ejecutar   NUMERIC(18,2),
    costo_total_a_ejecutar      NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, item)
);

CREATE TABLE IF NOT EXISTS projecto_fase_otro_costo_gasto (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_projecto             INTEGER       NOT NULL,
    codigo_fase                 INTEGER       NOT NULL,
    codigo_otro_costo_gasto     INTEGER       NOT NULL,
    codigo_unidad_medida        VARCHAR(4),
    cantidad_estimada           NUMERIC(18,2),
    costo_unitario              NUMERIC(18,2),
    costo_estimado              NUMERIC(18,2),
    estado                      VARCHAR(1),
    cantidad_ejecutada          NUMERIC(18,2),
    costo_ejecutado             NUMERIC(18,2),
    diferencia_cantidad         NUMERIC(18,2),
    diferencia_costo            NUMERIC(18,2),
    cantidad_a_ejecutar         NUMERIC(18,2),
    costo_a_ejecutar            NUMERIC(18,2),
    costo_unitario_a_ejecutar   NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase, codigo_otro_costo_gasto)
);

CREATE TABLE IF NOT EXISTS proyecto_articulo (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_proyecto             INTEGER       NOT NULL,
    item                        INTEGER       NOT NULL,
    codigo_tipo_inventario      VARCHAR(4),
    codigo_articulo             VARCHAR(20),
    codigo_unidad_medida        VARCHAR(4),
    cantidad_dimension          NUMERIC(18,4),
    largo                       NUMERIC(18,4),
    ancho                       NUMERIC(18,4),
    alto                        NUMERIC(18,4),
    factor_dimension            NUMERIC(18,4),
    cantidad_estimada           NUMERIC(18,2),
    costo_unitario              NUMERIC(18,2),
    costo_total_estimado        NUMERIC(18,2),
    precio_venta                NUMERIC(18,2),
    cantidad_desperdiciada      NUMERIC(18,3),
    cantidad_danada             NUMERIC(18,3),
    cantidad_ejecutada          NUMERIC(18,2),
    cantidad_ejecutada_primera  NUMERIC(18,2),
    cantidad_ejecutada_segunda  NUMERIC(18,2),
    costo_total_ejecutado       NUMERIC(18,2),
    fecha_inicio_estimada       DATE,
    fecha_inicio_real           DATE,
    fecha_fin_estimada          DATE,
    fecha_fin_real              DATE,
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_proyecto, item)
);
CREATE INDEX IF NOT EXISTS ix_proyecto_articulo_articulo ON proyecto_articulo (codigo_compania, codigo_articulo);

CREATE TABLE IF NOT EXISTS proyecto_facturado (
    cia_codigo          VARCHAR(4)   NOT NULL,
    loc_codigo          VARCHAR(4)   NOT NULL,
    codigo_proyecto     INTEGER      NOT NULL,
    tdo_codigo          VARCHAR(4)   NOT NULL,
    fac_codigo          INTEGER      NOT NULL,
    fac_fecha           DATE,
    fac_neto            NUMERIC(18,2),
    fac_estado          VARCHAR(1),
    PRIMARY KEY (cia_codigo, loc_codigo, codigo_proyecto, tdo_codigo, fac_codigo)
);

-- The quotations whose lines were imported into a project: a quotation's
-- lines enter a project once, whatever quotation the project's header names
-- afterwards.
CREATE TABLE IF NOT EXISTS proyecto_cotizacion (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_tipo_documento       VARCHAR(4)    NOT NULL,
    numero_documento            INTEGER       NOT NULL,
    codigo_proyecto             INTEGER       NOT NULL,
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_tipo_documento, numero_documento)
);

-- Module tables: service requests and recurring-service templates

CREATE TABLE IF NOT EXISTS solicitud_servicio (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_tipo_documento       VARCHAR(4)    NOT NULL,
    numero_solicitud_servicio   INTEGER       NOT NULL,
    fecha_inicio_estimada       DATE,
    fecha_inicio                DATE,
    fecha_fin_estimada          DATE,
    fecha_fin                   DATE,
    codigo_projecto             INTEGER,
    codigo_fase                 INTEGER,
    codigo_cliente              VARCHAR(20),
    codigo_status_servicio      INTEGER,
    codigo_recurso_supervisor   INTEGER,
    comentario                  TEXT,
    codigo_recurso_tecnico      INTEGER,
    comentario_tecnico          TEXT,
    observacion                 TEXT,
    ind_autorizado              VARCHAR(1),
    usr_codigo_crea             VARCHAR(20),
    fecha_crea                  DATE,
    hora_crea                   VARCHAR(10),
    usr_codigo_modifica         VARCHAR(20),
    fecha_modifica              DATE,
    hora_modifica               VARCHAR(10),
    usr_codigo_autoriza         VARCHAR(20),
    fecha_autoriza              DATE,
    hora_autoriza               VARCHAR(10),
    usr_codigo_cierre           VARCHAR(20),
    fecha_cierre                DATE,
    hora_cierre                 VARCHAR(10),
    usr_codigo_anula            VARCHAR(20),
    fecha_anula                 DATE,
    hora_anula                  VARCHAR(10),
    usr_codigo_cancela          VARCHAR(20),
    fecha_cancela               DATE,
    hora_cancela                VARCHAR(10),
    contacto                    VARCHAR(100),
    hora_inicio                 VARCHAR(10),
    hora_fin                    VARCHAR(50),
    ind_garantia                VARCHAR(1),
    ind_impreso                 VARCHAR(1),
    fecha_vence_garantia        DATE,
    numero_referencia           VARCHAR(20),
    cantidad_estimada           NUMERIC(18,2),
    cantidad_ejecutada          NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_tipo_documento, numero_solicitud_servicio)
);
CREATE INDEX IF NOT EXISTS ix_solicitud_servicio_fecha ON solicitud_servicio (codigo_compania, codigo_localidad, fecha_inicio_estimada);
CREATE INDEX IF NOT EXISTS ix_solicitud_servicio_status ON solicitud_servicio (codigo_compania, codigo_status_servicio);
CREATE INDEX IF NOT EXISTS ix_solicitud_servicio_cliente ON solicitud_servicio (codigo_compania, codigo_cliente);
CREATE INDEX IF NOT EXISTS ix_solicitud_servicio_projecto ON solicitud_servicio (codigo_compania, codigo_localidad, codigo_projecto);
CREATE INDEX IF NOT EXISTS ix_solicitud_servicio_tecnico ON solicitud_servicio (codigo_compania, codigo_recurso_tecnico);

CREATE TABLE IF NOT EXISTS solicitud_servicio_material (
    codigo_compania                 VARCHAR(4)    NOT NULL,
    codigo_localidad                VARCHAR(4)    NOT NULL,
    codigo_tipo_documento           VARCHAR(4)    NOT NULL,
    numero_solicitud_servicio       INTEGER       NOT NULL,
    item                            INTEGER       NOT NULL,
    codigo_tipo_inventario          VARCHAR(4),
    codigo_articulo                 VARCHAR(15),
    cantidad                        NUMERIC(18,2),
    codigo_unidad_medida            VARCHAR(4),
    costo_unitario                  NUMERIC(18,2),
    costo_total                     NUMERIC(18,2),
    cantidad_solicitada             NUMERIC(18,2),
    cantidad_pendiente_solicitar    NUMERIC(18,2),
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_tipo_documento, numero_solicitud_servicio, item)
);

CREATE TABLE IF NOT EXISTS servicio_recurrente (
    codigo_compania             VARCHAR(4)    NOT NULL,
    codigo_localidad            VARCHAR(4)    NOT NULL,
    codigo_tipo_documento       VARCHAR(4)    NOT NULL,
    codigo_cliente              VARCHAR(20)   NOT NULL,
    numero_solicitud_servicio   INTEGER       NOT NULL,
    codigo_proyecto             INTEGER,
    codigo_fase                 INTEGER,
    descripcion                 VARCHAR(200),
    codigo_status_servicio      INTEGER,
    codigo_recurso_supervisor   INTEGER,
    codigo_recurso_tecnico      INTEGER,
    fecha_inicio                DATE,
    fecha_fin                   DATE,
    fecha_ultimo_servicio       DATE,
    fecha_siguiente_servicio    DATE,
    dia_generacion              INTEGER,
    frecuencia                  VARCHAR(1),
    usr_codigo_add              VARCHAR(20),
    fecha_add                   VARCHAR(10),
    usr_codigo_mod              VARCHAR(20),
    fecha_mod                   DATE,
    PRIMARY KEY (codigo_compania, codigo_localidad, codigo_tipo_documento, codigo_cliente, numero_solicitud_servicio)
);
CREATE INDEX IF NOT EXISTS ix_servicio_recurrente_siguiente ON servicio_recurrente (codigo_compania, codigo_localidad, fecha_siguiente_servicio);

-- Module tables: CRM

CREATE TABLE IF NOT EXISTS tipo_crm (
    codigo_compania     VARCHAR(4)   NOT NULL,
    codigo              INTEGER      NOT NULL,
    descripcion         VARCHAR(100),
    PRIMARY KEY (codigo_compania, codigo)
);

CREATE TABLE IF NOT EXISTS status_crm (
    codigo_compania     VARCHAR(4)   NOT NULL,
    codigo              INTEGER      NOT NULL,
    descripcion         VARCHAR(100),
    PRIMARY KEY (codigo_compania, codigo)
);

CREATE TABLE IF NOT EXISTS crm (
    codigo_compania         VARCHAR(4)   NOT NULL,
    codigo_tipo_crm         INTEGER      NOT NULL,
    numero                  INTEGER      NOT NULL,
    codigo_cliente          VARCHAR(20),
    codigo_proyecto         INTEGER,
    codigo_status_crm       INTEGER,
    fecha_inicio_estimada   DATE,
    fecha_fin_estimada      DATE,
    descripcion             VARCHAR(200),
    comentario              TEXT,
    contacto_responsable    VARCHAR(100),
    PRIMARY KEY (codigo_compania, codigo_tipo_crm, numero)
);
CREATE INDEX IF NOT EXISTS ix_crm_cliente ON crm (codigo_compania, codigo_cliente);
CREATE INDEX IF NOT EXISTS ix_crm_fecha ON crm (codigo_compania, fecha_inicio_estimada);

-- Suite views over billing and receivables

@CREATE_VIEW@ viewfacturas AS
select f.cia_codigo,
       f.loc_codigo,
       f.tdo_codigo,
       f.fac_codigo,
       f.fac_fecha,
       f.fac_orden,
       COALESCE(f.fac_orden_delimitada, f.fac_orden) AS fac_orden_delimitada,
       f.clt_codigo,
       CASE WHEN c.clt_codigo IS NULL THEN ''
            ELSE COALESCE(c.clt_nombres, '') || ' ' || COALESCE(c.clt_apellidos, '')
       END AS nombre_completo,
       f.fac_neto,
       f.fac_estado
  from facturas f
  left join clientes c
    on c.cia_codigo = f.cia_codigo
   and c.clt_codigo = f.clt_codigo;

@CREATE_VIEW@ vwfacturas_detalle AS
select d.cia_codigo,
       d.loc_codigo,
       d.tdo_codigo,
       d.fac_codigo,
       d.dfa_item,
       d.tpi_codigo,
       d.art_codigo,
       COALESCE(a.art_descripcion, '') AS art_descripcion,
       d.dfa_cantidad,
       d.unm_codigo,
       d.dfa_precio,
       d.dfa_subtotal
  from facturas_detalle d
  left join articulos a
    on a.cia_codigo = d.cia_codigo
   and a.tpi_codigo = d.tpi_codigo
   and a.art_codigo = d.art_codigo;

@CREATE_VIEW@ vwtransacciones_cxc AS
select t.cia_codigo,
       t.loc_codigo,
       t.tdo_codigo,
       t.cxc_codigo,
       t.clt_codigo,
       t.cxc_fecha,
       t.cxc_fecha_vence,
       t.cxc_monto_original,
       t.cxc_balance,
       t.cxc_estado,
       t.cxc_referencia,
       COALESCE(td.tdo_descripcion, '') AS tdo_descripcion
  from transacciones_cxc t
  left join tipos_documentos td
    on td.cia_codigo = t.cia_codigo
   and td.tdo_codigo = t.tdo_codigo;
