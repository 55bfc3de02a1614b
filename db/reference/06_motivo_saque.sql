INSERT INTO SFGTBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('01', 'Despedida sem justa causa');
INSERT INTO SFGTBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('02', 'Rescisão do contrato p/culpa recíproca ou força maior');
INSERT INTO SFGTBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('03', 'Rescisão do contrato por extinção da empresa');
INSERT INTO SFGTBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('04', 'Extinção do contrato trabalho - prazo determinado');
