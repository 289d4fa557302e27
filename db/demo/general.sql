-- Demo data of the general database.
-- Users of the installation and the (fictional) companies NOR and SUR.

INSERT INTO USUARIO (USUA_COD, USUA_NOMBRE, USUA_ADMIN, FECCON)
VALUES ('ADMIN', 'Administrador del sistema', 'S', NULL);
INSERT INTO USUARIO (USUA_COD, USUA_NOMBRE, USUA_ADMIN, FECCON)
VALUES ('OPERARIO', 'Luis Fernando Ortega', 'N', NULL);
INSERT INTO USUARIO (USUA_COD, USUA_NOMBRE, USUA_ADMIN, FECCON)
VALUES ('DESPACHO', 'Wilmer Ospina Núñez', 'N', NULL);
INSERT INTO USUARIO (USUA_COD, USUA_NOMBRE, USUA_ADMIN, FECCON)
VALUES ('SUPERVISOR', 'Claudia Patricia Roa', 'N', NULL);

INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE, COMP_NIT, COMP_DV, COMP_LOGO, COMP_DIR,
    COMP_TELS, COMP_ENCABEZADO, COMP_MATRICULA, COMP_RESPONSABILIDADES,
    COMP_TIPOID, COMP_REGIMEN, COMP_PERSONA)
VALUES ('NOR', 'Electrodomésticos del Norte S.A.S.', '900456781', '6', NULL,
    'Vía 40 # 73-290, Bodega 12, Barranquilla, Atlántico',
    '(605) 385 4410 - 300 712 4455',
    'Electrodomésticos del Norte S.A.S. - NIT 900.456.781-6 - Responsable de IVA',
    '01-245781-16', 'O-13, O-15, O-47', 31, 48, 1);

INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE, COMP_NIT, COMP_DV, COMP_LOGO, COMP_DIR,
    COMP_TELS, COMP_ENCABEZADO, COMP_MATRICULA, COMP_RESPONSABILIDADES,
    COMP_TIPOID, COMP_REGIMEN, COMP_PERSONA)
VALUES ('SUR', 'Distribuidora Hogar del Sur S.A.S.', '900613255', '7', NULL,
    'Carrera 1 # 45-18, Acopi, Yumbo, Valle del Cauca',
    '(602) 691 2020',
    'Distribuidora Hogar del Sur S.A.S. - NIT 900.613.255-7',
    '05-118230-02', 'O-13, O-15', 31, 48, 1);

-- The administrator's role: the server's own checks know ADMIN by it.
GRANT ADMINISTRADOR TO USER "ADMIN";
