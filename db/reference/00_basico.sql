/* Minimal reference rows the program core needs; the complete lists live in the other files
   of this folder. */
INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES ('1.0.0', '2026-12-01');
