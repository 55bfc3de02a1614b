// Resolving a name change the bank reported for a bond's worker, from its tree line.
#include "unArvore.h"

#include "unAlteracaoCadastral.h"
#include "unTrabalhador.h"
#include "unTransacaoPropria.h"

bool TArvore::ResolverAlteracaoNome(TIdNo no, bool nomeDoBanco, QString &codigoRecusa)
{
    // Cleared first, so a caller never reads a code left over from an earlier call.
    codigoRecusa.clear();
    const int i = Indice(no);
    if (i < 0 || !m_registros[i].EhAlteracaoNome())
        return false;
    // A copy, since the lines under the bond are removed below.
    const TRecArvore linha = m_registros[i];
    const TChaveVinculo chave = linha.Chave();
    // The bank's name is checked before the database is touched, so a refusal changes nothing.
    if (nomeDoBanco) {
        TTrabalhador trabalhador;
        trabalhador.Nome = linha.Texto;
        if (!trabalhador.ValidarNome()) {
            codigoRecusa = trabalhador.Mensagem;
            return false;
        }
    }
    TTransacaoPropria transacao(Banco());
    TAlteracaoCadastral alteracao;
    if (!alteracao.ResolverAlteracao(chave.TipoInscricao, chave.Categoria,
                                     nomeDoBanco ? QStringLiteral("N") : QStringLiteral("S"), linha.Texto,
                                     chave.DataAdmissao, chave.PIS, chave.Inscricao))
        return false;
    // The tree's lines change only after the commit, so a failed resolution leaves them as they
    // were.
    transacao.Confirmar();
    if (nomeDoBanco)
        AlterarTrabalhador(chave.PIS, linha.Texto);
    RemoverAlteracoesNome(chave);
    return true;
}
