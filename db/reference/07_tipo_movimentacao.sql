INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I1', 'Rescisão sem justa causa, por iniciativa do empregador, inclusive a rescisão antecipada do contrato a termo');
INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I2', 'Rescisão por culpa recíproca ou força maior');
INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I3', 'Rescisão por término do contrato a termo');
INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I4', 'Rescisão sem justa causa do contrato de trabalho do empregado doméstico, por iniciativa do empregador');
INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('L', 'Outros motivos de rescisão do contrato de trabalho');
