#pragma once

#include "unRegistroHmlgo.h"

// The responsible party's row of an identification-key occurrence file (SFGTBG19_RESPONSAVEL_HMLGO):
// the bank's answer about the file as a whole. Its identifier is the one every employer guide and
// worker row of the same file carries.
class TResponsavelHmlgo : public TRegistroHmlgo
{
public:
    TResponsavelHmlgo();

    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    TDateTime DataRetorno = DataVazia; // TS_RETORNO_ARQUIVO: when the file was loaded
    QString EstadoHomologacao;         // IC_ESTADO_HMLGO

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    bool Gravar();
    // Deletes the file of that identifier whole: its worker rows, its employer guides and this row.
    bool Excluir(const QString &identificador);
    // Every file loaded, the latest first.
    bool Listar();
    // The file of that identifier; false also when there is none (Mensagem empty then).
    bool Localizar(const QString &identificador);
};
