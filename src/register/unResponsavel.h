#pragma once

#include "unEstabelecimento.h"

#include <QString>

// The one party that answers for the collection and signs every file sent to the bank. It lives
// in SFGTBG02_EMPRESA beside the employers (state "R", or "A" when it is an employer too), and
// the open collection's header row (SFGTBG01_ABERTURA_RECOLHIMENTO) carries its inscription.
class TResponsavel : public TEstabelecimento
{
public:
    TResponsavel();

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    // Loads the row in state "R" or "A"; true when there is one.
    bool CarregarResponsavel();
    bool ValidarContato(); // "0097"; stores the name trimmed

    // Single statements; each returns false when the database refused it.
    bool IncluirResponsavel(); // "0144" and raises again on failure
    bool AlterarResponsavel();
    bool MudarEstado(int tipo, qint64 inscricao, const QString &novo, const QString &antigo);
    bool ExcluirInscricao(int tipo, qint64 inscricao);
    bool AtualizarAbertura(int tipo, qint64 inscricao);

    // Saves this party as the responsible party, demoting the previous one (to "E" when it is an
    // employer, deleted when it is only the responsible party). All or nothing: it runs in its own
    // transaction unless the caller already holds one.
    bool Gravar();
    // Writes the payment date of the open collection with this party's inscription.
    bool GravarDataPagamento(); // "0144"
};
