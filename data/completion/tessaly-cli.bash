# bash completion for tessaly-cli. Commands and options come from the tool's own help, so
# they never go stale.

_tessaly_cli_commands()
{
    "$1" --help 2>/dev/null | awk '/^Commands:/ { on = 1; next } on && /^$/ { exit } on { print $1 }'
}

_tessaly_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local tool=${COMP_WORDS[0]}
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$(_tessaly_cli_commands "$tool") help --help --version" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]} word
    # After "--" only file names follow.
    for word in "${COMP_WORDS[@]:2:COMP_CWORD-2}"; do
        if [[ $word == -- ]]; then
            COMPREPLY=($(compgen -f -- "$cur"))
            return
        fi
    done
    if [[ $command == help ]]; then
        [[ $COMP_CWORD -eq 2 ]] && COMPREPLY=($(compgen -W "$(_tessaly_cli_commands "$tool")" -- "$cur"))
        return
    fi
    if [[ $command == convert && $COMP_CWORD -eq 2 ]]; then
        COMPREPLY=($(compgen -W "dhcp icmp oui csv" -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        local options
        options=$("$tool" help "$command" 2>/dev/null | head -n 1 | grep -oE -- '(^|[[ ])--?[a-z][a-z-]*' |
            sed 's/^[[ ]//')
        COMPREPLY=($(compgen -W "$options --help --" -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _tessaly_cli tessaly-cli
