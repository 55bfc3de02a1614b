#pragma once

#include "unRegistroHmlgo.h"

// One worker of an identification-key occurrence file (SFGTBG21_EMPREGADO_HMLGO): the bank's
// answer about the worker's rescission, with the identification key the worker withdraws the fund
// with. It carries the guide, establishment and line of the employer guide it came under.
class TEmpregadoHmlgo : public TRegistroHmlgo
{
public:
    TEmpregadoHmlgo();

    qint64 IdentificadorGuia = 0;
    qint64 Estabelecimento = 0;
    int LinhaEmpresa = 0; // NU_LINHA_ARQUIVO_EMPRESA
    int Linha = 0;        // NU_LINHA_ARQUIVO_EMPREGADO
    qint64 PIS = 0;
    TDateTime DataAdmissao = DataVazia;
    int Categoria = 0;
    QString Nome;
    qint64 NumeroEmpregado = 0; // NU_EMPREGADO: the worker's code at the bank
    QString CodigoMovimentacao;
    TDateTime DataMovimentacao = DataVazia;
    QString CodigoSaque;
    QString ChaveIdentificacao; // CO_HOMOLOGACAO_NOLVA
    TDateTime DataValidadeGuia = DataVazia;
    QString BaseDados; // SG_BASE_DADOS

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    bool Gravar();
    // The workers of one file, in the order of the file.
    bool ListarArquivo(const QString &identificador);
    // Every answer about a worker, the latest file first.
    bool ListarPIS(qint64 pis);
};
