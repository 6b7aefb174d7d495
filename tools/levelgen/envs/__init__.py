# envs -- one module per environment; each builds its scene with build(options).
