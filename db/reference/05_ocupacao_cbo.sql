INSERT INTO SFGTBT05_OCUPACAO_NIVEL_4 (CO_CBO, DE_OCUPACAO) VALUES ('005121', 'Empregado doméstico (código próprio do recolhimento rescisório)');
