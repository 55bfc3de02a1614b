INSERT INTO SFGTBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (1, 'Não optante');
INSERT INTO SFGTBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (2, 'Optante');
INSERT INTO SFGTBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (3, 'Optante com faturamento anual superior a R$ 1.200.000,00');
INSERT INTO SFGTBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (4, 'Não optante, produtor rural pessoa física (FPAS 604) com faturamento anual superior a R$ 1.200.000,00');
INSERT INTO SFGTBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (5, 'Não optante, com decisão judicial afastando a contribuição social');
INSERT INTO SFGTBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (6, 'Optante com faturamento anual superior a R$ 1.200.000,00 e com decisão judicial afastando a contribuição social');
