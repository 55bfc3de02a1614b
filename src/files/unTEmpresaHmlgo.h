#pragma once

#include "unRegistroHmlgo.h"

// One employer guide of an identification-key occurrence file (SFGTBG20_EMPRESA_HMLGO): the bank's
// answer about the guide, kept under the file's identifier and the guide's line in the file.
class TEmpresaHmlgo : public TRegistroHmlgo
{
public:
    TEmpresaHmlgo();

    int Linha = 0;                // NU_LINHA_ARQUIVO_EMPRESA
    qint64 IdentificadorGuia = 0; // NU_IDENTIFICADOR_GUIA: the 17-digit guide number
    qint64 Estabelecimento = 0;   // NU_ESTABELECIMENTO
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    bool Gravar();
    // The guides of one file, in the order of the file.
    bool ListarArquivo(const QString &identificador);
};
